// The module workspace: list, record sheet and record form of any module, and its pure rules.
export { EspaceModule, type ProprietesEspaceModule } from './EspaceModule';
export { SANS_EXTENSION, type ApportsEspace, type ContexteExtensionEspace, type ExtensionEspace } from './extension';
export { EVENEMENT_RETOUR_MODULE, titreVue, vueEspace, type VueEspace } from './vue';
export { MESSAGE_CREATION_REFUSEE, MESSAGE_MODIFICATION_REFUSEE } from './useFormulaireEspace';
export {
  FILTRE_TOUS,
  cleDateTri,
  comparateurColonne,
  filtrerFiches,
  ligneCompte,
  listeVisible,
  normaliserRecherche,
  texteRecherche,
  texteValeur,
  triApresClic,
  trierFiches,
  valeursIndicateurs,
  type Fiche,
  type ReglagesListe,
  type ValeurIndicateur,
} from './liste';
export { alignementParDefaut, LIGNE_EN_TETE, type AlignementH } from './alignement';
export { lireMemoire, memoriserListe, oublierMemoires, reglagesInitiaux, type MemoireListe } from './memoire';
export { fichesExternes, fichesLocales, ordonnerParModification } from './chargement';
export {
  supprimerEnregistrements,
  messageSupprimes,
  MESSAGE_SANS_DROIT_SUPPRESSION,
  MESSAGE_SUPPRESSION_REFUSEE,
} from './suppression';
export type { ResolveurAlignement } from './TableComplete';
export { texteFiche, titreFiche } from './VueFiche';
