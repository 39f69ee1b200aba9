// Sync packages between installations: the file, the merge rules, and the team screen's buttons.
export { appliquerPaquet, appliquerTombstones, type BilanPaquet } from './application';
export { fusionnerTable, type ResultatFusion } from './fusion';
export { construirePaquet, lirePaquet, nomFichierPaquet, type PaquetSync } from './format';
export { creerPaquet, exporterPaquet, importerTextePaquet } from './operations';
export { exporterPaquetSync, importerPaquetSync } from './actions';
export { BoutonsPaquetSync } from './BoutonsPaquetSync';
