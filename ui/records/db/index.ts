// The local database's public face: its layout, named reads, plain puts, record writes and
// deletes, the batch (the one write path), the change feed of committed writes and the signals
// read from it, the audit journal's storage and chain, and the comparison of record versions.
// Transactions and requests stay inside this folder.
export * from './schema';
export type * from './types';
export { ouvrirBase, fermerBase, supprimerBase } from './connexion';
export {
  ecrireFiche,
  supprimerFiches,
  lireTombstones,
  lireModulesEtTombstones,
  lireFichesEtTombstones,
  ErreurVersionDepassee,
  baseDe,
  estLaBase,
  type BaseEcriture,
  type OptionsEcriture,
  type OptionsSuppression,
} from './fiches';
export { ecrireFichesImportees, type FicheImportee, type ResultatLotImporte } from './import';
export { ecouterEcritures, type EcritureValidee, type FichesTouchees, type OrigineEcriture, type AbonneEcritures } from './flux';
export { prendreFichesModifiees, remettreFichesModifiees, MAX_FICHES_SUIVIES, type FichesModifiees } from './suivi';
export { revisionDonnees } from './revision';
export {
  lireEtEcrire,
  appliquerEcritures,
  ErreurTable,
  type LotEcritures,
  type PlanLot,
  type LectureLot,
  type EcritureFiche,
  type DemandeJournal,
  type StoreLot,
  type StoreEntrees,
} from './lot';
export { cleTombstone, fusionnerTombstones, normaliserTombstones } from './tombstones';
export { estampillerFiche, identifiantOuNouveau } from './estampille';
export { texteCanonique, memeContenuMetier, versionDe, instantDe } from './versions';
export { empreinteSha256 } from './empreinte';
export {
  lireTout,
  lireEntree,
  mettreEntree,
  mettreEntrees,
  ajouterJournal,
  lireComptes,
  ecrireCompte,
  lireParametre,
  ecrireParametre,
  lireMeta,
  ecrireMeta,
  lireResultatsFormation,
  lireFiches,
  lireFiche,
  lireFichesDatees,
  lireFichesParIds,
  type LectureDatee,
  type StoreSimple,
} from './entrees';
export { verifierJournal, lireJournalRecent, lireJournalComplet, ENTREES_ECRAN_JOURNAL } from './journal';
export {
  EMPREINTE_INITIALE,
  comparerOrdreJournal,
  horodatageSuivant,
  texteChaine,
  texteDe,
  verifierChaine,
  type ResultatVerification,
} from './chaine';
