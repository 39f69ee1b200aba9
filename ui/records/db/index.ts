// The local database: layout, record writes with their tombstones and journal entries, plain access.
export * from './schema';
export type * from './types';
export { ouvrirBase, fermerBase, supprimerBase, executerTransaction } from './connexion';
export { attendre } from './requetes';
export { ecrireFiche, supprimerFiches, lireTombstones } from './fiches';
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
export { estampillerFiche, versionStockee } from './estampille';
export { cleTombstone, fusionnerTombstones, normaliserTombstones, retirerTombstone } from './tombstones';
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
  type StoreSimple,
} from './entrees';
