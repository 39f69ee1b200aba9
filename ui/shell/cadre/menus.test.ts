import { describe, expect, it } from 'vitest';
import type { IdEcran } from '../registre';
import { elementsMenu, type Menu } from './menus';

const tout = () => true;
const sansAdministration = (e: IdEcran) => !['parametres', 'equipe', 'journal'].includes(e);

describe('menu entries from one list', () => {
  it.each([
    ['laterale', tout, ['Accueil', 'Équipe', 'Audit', 'Formation', 'Aide', 'À propos']],
    ['principal', tout, ['Tableau de bord', 'Paramètres', 'Équipe & Wi-Fi', 'Journal SHA-256', 'Formation', 'Aide interactive', 'À propos']],
    ['plus', tout, ['Tableau de bord', 'Paramètres', 'Équipe & Wi-Fi', 'Audit SHA-256', 'Formation', 'Aide', 'À propos']],
    ['principal', sansAdministration, ['Tableau de bord', 'Formation', 'Aide interactive', 'À propos']],
    ['laterale', sansAdministration, ['Accueil', 'Formation', 'Aide', 'À propos']],
  ] as const)('%s menu, its labels in order for the screens the role may open', (menu, permis, libelles) => {
    expect(elementsMenu(menu as Menu, permis).map((e) => e.libelle)).toEqual(libelles);
  });

  it('gives each menu its pictograms and test ids, and marks the dashboard as the root', () => {
    const laterale = elementsMenu('laterale', tout);
    expect(laterale.map((e) => [e.ecran, e.icone, e.testid])).toEqual([
      ['accueil', 'accueil', 'nav-accueil'],
      ['equipe', 'equipe', 'nav-equipe'],
      ['journal', 'journal', 'nav-journal'],
      ['formation', 'formation', 'nav-formation'],
      ['aide', 'aide', 'nav-aide'],
      ['apropos', 'info', 'nav-apropos'],
    ]);
    const principal = elementsMenu('principal', tout);
    expect(principal[0]).toMatchObject({ ecran: 'accueil', icone: 'dashboard', racine: true });
    expect(principal.find((e) => e.ecran === 'parametres')?.testid).toBe('drawer-parametres');
    expect(principal.filter((e) => e.racine)).toHaveLength(1);
  });
});
