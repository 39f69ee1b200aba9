// The screens reachable from the sidebar and the two drawers, as one list of data: each entry
// names its pictogram and, per menu, its label and test id. A menu shows the entries that have a
// label for it, in list order, and only the screens the role may open. The module entries come
// from the catalogue.
import type { IdEcran } from '../registre';

export type Menu = 'laterale' | 'principal' | 'plus';

export interface EntreeMenu {
  ecran: Exclude<IdEcran, 'module' | 'contrats'>;
  /** Pictogram per menu (the same everywhere unless given). */
  icone: string | Partial<Record<Menu, string>>;
  /** The label in each menu that shows the entry. */
  libelles: Partial<Record<Menu, string>>;
  testids?: Partial<Record<Menu, string>>;
  /** Opening it empties the navigation history (the dashboard). */
  racine?: boolean;
}

export const ENTREES_MENUS: readonly EntreeMenu[] = [
  {
    ecran: 'accueil',
    icone: { laterale: 'accueil', principal: 'dashboard', plus: 'dashboard' },
    libelles: { laterale: 'Accueil', principal: 'Tableau de bord', plus: 'Tableau de bord' },
    testids: { laterale: 'nav-accueil' },
    racine: true,
  },
  {
    ecran: 'parametres',
    icone: 'parametres',
    libelles: { principal: 'Paramètres', plus: 'Paramètres' },
    testids: { principal: 'drawer-parametres' },
  },
  {
    ecran: 'equipe',
    icone: 'equipe',
    libelles: { laterale: 'Équipe', principal: 'Équipe & Wi-Fi', plus: 'Équipe & Wi-Fi' },
    testids: { laterale: 'nav-equipe' },
  },
  {
    ecran: 'journal',
    icone: 'journal',
    libelles: { laterale: 'Audit', principal: 'Journal SHA-256', plus: 'Audit SHA-256' },
    testids: { laterale: 'nav-journal' },
  },
  {
    ecran: 'formation',
    icone: 'formation',
    libelles: { laterale: 'Formation', principal: 'Formation', plus: 'Formation' },
    testids: { laterale: 'nav-formation' },
  },
  {
    ecran: 'aide',
    icone: 'aide',
    libelles: { laterale: 'Aide', principal: 'Aide interactive', plus: 'Aide' },
    testids: { laterale: 'nav-aide' },
  },
  {
    ecran: 'apropos',
    icone: 'info',
    libelles: { laterale: 'À propos', principal: 'À propos', plus: 'À propos' },
    testids: { laterale: 'nav-apropos' },
  },
];

export interface ElementMenuEcran {
  ecran: EntreeMenu['ecran'];
  icone: string;
  libelle: string;
  testid?: string;
  racine: boolean;
}

/** The entries of one menu, in order, among the screens `permis` lets the role open. */
export function elementsMenu(menu: Menu, permis: (ecran: IdEcran) => boolean): ElementMenuEcran[] {
  return ENTREES_MENUS.filter((e) => e.libelles[menu] !== undefined && permis(e.ecran)).map((e) => ({
    ecran: e.ecran,
    icone: typeof e.icone === 'string' ? e.icone : (e.icone[menu] ?? ''),
    libelle: e.libelles[menu]!,
    testid: e.testids?.[menu],
    racine: e.racine === true,
  }));
}
