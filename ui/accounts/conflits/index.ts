// Version conflicts: the waiting list, the dialog, and how each source settles its conflicts.
export type { ChoixConflit, ConflitSync, ConflitWifi, ResultatResolution, SourceConflit } from './types';
export {
  ajouterConflits,
  montrerConflits,
  reporterConflits,
  restaurerConflitsEnAttente,
  retirerConflit,
  rouvrirConflits,
  CLE_CONFLITS_WIFI,
} from './file';
export { CLE_CONFLITS, cleConflit, fusionnerConflits, normaliserConflits } from './liste';
export { enregistrerResolution, type Appareil, type Resolveur } from './registre';
export { resoudreConflit, messageSynchronisation } from './resolution';
export { ecrireResolution, resoudreLocalement } from './locale';
export { ModaleConflitsSync, type ProprietesModaleConflits } from './ModaleConflitsSync';
export { CoucheConflits } from './CoucheConflits';
export { BanniereConflits } from './BanniereConflits';
