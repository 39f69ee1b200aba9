import { describe, expect, it } from 'vitest';
import { libelleRole, permissionsDuRole } from './roles';

describe('roles and permissions', () => {
  // [role, label, write, delete, team, settings, audit]
  const cas: [unknown, string, boolean, boolean, boolean, boolean, boolean][] = [
    ['proprietaire', 'Propriétaire', true, true, true, true, true],
    ['gestionnaire', 'Gestionnaire', true, true, false, false, true],
    ['operateur', 'Opérateur', true, false, false, false, false],
    ['lecteur', 'Lecteur', false, false, false, false, false],
    // Anything else is a reader: it must never gain a right by accident.
    [undefined, 'Lecteur', false, false, false, false, false],
    ['', 'Lecteur', false, false, false, false, false],
    ['admin', 'Lecteur', false, false, false, false, false],
    ['Proprietaire', 'Lecteur', false, false, false, false, false],
    ['toString', 'Lecteur', false, false, false, false, false],
    ['__proto__', 'Lecteur', false, false, false, false, false],
    [42, 'Lecteur', false, false, false, false, false],
  ];

  it.each(cas)('role %j', (role, libelle, ecrire, supprimer, equipe, parametres, audit) => {
    expect(libelleRole(role)).toBe(libelle);
    expect(permissionsDuRole(role)).toEqual({
      peutEcrire: ecrire,
      peutSupprimer: supprimer,
      peutGererEquipe: equipe,
      peutGererParametres: parametres,
      peutVoirAudit: audit,
    });
  });

  it('hands out copies that cannot change the table', () => {
    const p = permissionsDuRole('lecteur');
    p.peutEcrire = true;
    expect(permissionsDuRole('lecteur').peutEcrire).toBe(false);
  });
});
