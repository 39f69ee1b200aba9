import { describe, expect, it } from 'vitest';
import { permissionsDuRole } from '../accounts/roles';
import { ecranAutorise } from './droits';
import type { IdEcran } from './registre';

const RESTREINTS: IdEcran[] = ['equipe', 'journal', 'parametres'];
const LIBRES: IdEcran[] = ['accueil', 'module', 'contrats', 'formation', 'aide', 'apropos'];

describe('screen rights', () => {
  // [role, collaborator device, [team, journal, settings]]
  it.each([
    ['proprietaire', false, [true, true, true]],
    ['gestionnaire', false, [false, true, false]],
    ['operateur', false, [false, false, false]],
    ['lecteur', false, [false, false, false]],
    ['inconnu', false, [false, false, false]],
    ['proprietaire', true, [false, false, false]],
    ['gestionnaire', true, [false, false, false]],
  ] as [string, boolean, boolean[]][])('%s, collaborator device %s', (role, collaborateur, attendus) => {
    const p = permissionsDuRole(role);
    expect(RESTREINTS.map((e) => ecranAutorise(e, p, collaborateur))).toEqual(attendus);
    for (const e of LIBRES) expect(ecranAutorise(e, p, collaborateur)).toBe(true);
  });
});
