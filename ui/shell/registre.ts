// Screen registry: every screen the frame can show, how it sits in the navigation and which bars
// it asks for. The documentation fields describe entry points and back behaviour for readers;
// no code reads them.

export type IdEcran = 'accueil' | 'module' | 'contrats' | 'parametres' | 'equipe' | 'journal' | 'formation' | 'aide' | 'apropos';

export type RoleEcran = 'racine' | 'module_principal' | 'secondaire';

export interface EntreeRegistre {
  ecran: IdEcran;
  role: RoleEcran;
  titreDefaut: string;
  estSecondaire: boolean;
  afficherBarreContextuelle: boolean;
  afficherBarreInferieure: boolean;
  afficherBoutonAccueil: boolean;
  // Documentation only.
  pointsEntree: readonly string[];
  destinationsSortie: readonly string[];
  comportementRetour: string;
  comportementFermer: string;
  protectionSaisie: boolean;
  barresRequises: readonly string[];
}

type Barres = Pick<EntreeRegistre, 'afficherBarreContextuelle' | 'afficherBarreInferieure' | 'afficherBoutonAccueil'>;

const SECONDAIRE_SIMPLE: Pick<EntreeRegistre, 'role' | 'estSecondaire' | 'comportementRetour' | 'comportementFermer' | 'protectionSaisie' | 'barresRequises'> &
  Barres = {
  role: 'secondaire',
  estSecondaire: true,
  afficherBarreContextuelle: true,
  afficherBarreInferieure: false,
  afficherBoutonAccueil: true,
  comportementRetour: "Dépile l'historique réel",
  comportementFermer: "Revient à l'écran précédent",
  protectionSaisie: false,
  barresRequises: ['superieure', 'contextuelle'],
};

export const REGISTRE_ECRANS: Readonly<Record<IdEcran, EntreeRegistre>> = {
  accueil: {
    ecran: 'accueil',
    role: 'racine',
    titreDefaut: 'Tableau de bord',
    estSecondaire: false,
    afficherBarreContextuelle: false,
    afficherBarreInferieure: true,
    afficherBoutonAccueil: false,
    pointsEntree: ['demarrage', 'menu_modules', 'menu_plus', 'bouton_accueil'],
    destinationsSortie: ['module', 'contrats', 'parametres', 'equipe', 'journal', 'formation', 'aide', 'apropos'],
    comportementRetour: 'Aucun bouton Retour fictif à la racine',
    comportementFermer: 'N/A (racine)',
    protectionSaisie: false,
    barresRequises: ['superieure', 'inferieure'],
  },
  module: {
    ecran: 'module',
    role: 'module_principal',
    titreDefaut: 'Module métier',
    estSecondaire: false,
    afficherBarreContextuelle: false,
    afficherBarreInferieure: true,
    afficherBoutonAccueil: true,
    pointsEntree: ['barre_inferieure', 'menu_modules', 'menu_plus', 'accueil'],
    destinationsSortie: ['formulaire', 'fiche', 'apercu_pdf', 'accueil', 'precedent'],
    comportementRetour: "Dépile l'historique réel ou ferme la sous-vue (formulaire/fiche/PDF) avec conservation du contexte",
    comportementFermer: 'Ferme la sous-vue active sans perte silencieuse',
    protectionSaisie: true,
    barresRequises: ['superieure', 'inferieure'],
  },
  // Registered only: nothing in the program navigates to it.
  contrats: {
    ecran: 'contrats',
    role: 'secondaire',
    titreDefaut: 'Contrats & Documents',
    estSecondaire: true,
    afficherBarreContextuelle: true,
    afficherBarreInferieure: true,
    afficherBoutonAccueil: true,
    pointsEntree: ['accueil', 'menu_modules', 'menu_plus'],
    destinationsSortie: ['precedent', 'accueil', 'apercu_pdf'],
    comportementRetour: "Dépile l'historique réel vers l'écran d'origine",
    comportementFermer: "Ferme l'aperçu PDF ou revient à l'écran précédent",
    protectionSaisie: false,
    barresRequises: ['superieure', 'contextuelle', 'inferieure'],
  },
  parametres: {
    ...SECONDAIRE_SIMPLE,
    ecran: 'parametres',
    titreDefaut: 'Paramètres',
    pointsEntree: ['menu_modules', 'menu_plus', 'barre_superieure'],
    destinationsSortie: ['precedent', 'accueil'],
    comportementRetour: "Dépile l'historique réel sans perte de contexte",
  },
  equipe: {
    ...SECONDAIRE_SIMPLE,
    ecran: 'equipe',
    titreDefaut: 'Équipe & Wi-Fi local',
    pointsEntree: ['menu_modules', 'menu_plus'],
    destinationsSortie: ['precedent', 'accueil'],
  },
  journal: {
    ...SECONDAIRE_SIMPLE,
    ecran: 'journal',
    titreDefaut: "Journal d'audit SHA-256",
    pointsEntree: ['menu_modules', 'menu_plus'],
    destinationsSortie: ['precedent', 'accueil'],
  },
  formation: {
    ...SECONDAIRE_SIMPLE,
    ecran: 'formation',
    titreDefaut: 'Formation hors ligne',
    pointsEntree: ['menu_modules', 'menu_plus', 'module'],
    destinationsSortie: ['precedent', 'accueil', 'apercu_pdf'],
  },
  aide: {
    ...SECONDAIRE_SIMPLE,
    ecran: 'aide',
    titreDefaut: 'Aide interactive',
    pointsEntree: ['menu_modules', 'menu_plus', 'accueil'],
    destinationsSortie: ['precedent', 'accueil'],
  },
  apropos: {
    ...SECONDAIRE_SIMPLE,
    ecran: 'apropos',
    titreDefaut: 'À propos',
    pointsEntree: ['menu_modules', 'menu_plus'],
    destinationsSortie: ['precedent', 'accueil'],
  },
};
