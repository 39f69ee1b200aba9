// Version conflicts: the queue, the dialog, and how each source settles its conflicts.
export type { ChoixConflit, ConflitSync, ResultatResolution, SourceConflit } from './types';
export { ajouterConflits, reporterConflits, restaurerConflitsEnAttente, retirerConflit, CLE_CONFLITS_WIFI } from './file';
export { enregistrerResolution, type Appareil, type Resolveur } from './registre';
export { resoudreConflit, messageSynchronisation } from './resolution';
export { ecrireResolution, resoudreLocalement } from './locale';
export { ModaleConflitsSync, type ProprietesModaleConflits } from './ModaleConflitsSync';
export { CoucheConflits } from './CoucheConflits';
