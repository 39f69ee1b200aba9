// Encrypted backup and restore: the file format, encryption, restore, and the settings buttons
// and dialog.
export { chiffrerSauvegarde, dechiffrerSauvegarde, LONGUEUR_MIN_PHRASE } from './chiffrement';
export { appliquerSauvegarde, type ResultatRestauration } from './application';
export { nomFichierSauvegarde, type EnveloppeSauvegarde } from './enveloppe';
export { exporterSauvegarde, restaurerDepuisTexte } from './operations';
export { BoutonsSauvegarde } from './BoutonsSauvegarde';
export { ModaleSauvegarde } from './ModaleSauvegarde';
export type { DialogueSauvegarde } from './types';
