// The local database's public face: its layout, named reads, plain puts, record writes and
// deletes, and the batch. Transactions and requests stay inside this folder and the journal's.
export * from './schema';
export type * from './types';
export { ouvrirBase, fermerBase, supprimerBase } from './connexion';
export { ecrireFiche, supprimerFiches, lireTombstones, lireModulesEtTombstones, lireFichesEtTombstones, ErreurVersionDepassee, type OptionsEcriture } from './fiches';
export { prendreFichesModifiees, noterTout, MAX_FICHES_SUIVIES, type FichesModifiees } from './suivi';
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
export { estampillerFiche } from './estampille';
export { empreinteSha256 } from './empreinte';
export {
  lireTout,
  lireEntree,
  mettreEntree,
  mettreEntrees,
  lireComptes,
  ecrireCompte,
  lireParametre,
  ecrireParametre,
  lireMeta,
  ecrireMeta,
  lireResultatsFormation,
  ecrireResultatFormation,
  lireFiches,
  lireFiche,
  lireFichesDatees,
  lireFichesParIds,
  type LectureDatee,
  type StoreSimple,
} from './entrees';
export { generationActuelle } from './generations';
