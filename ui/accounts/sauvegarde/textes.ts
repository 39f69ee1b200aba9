// Texts of the encrypted backup: the dialog, its errors and the settings messages.

export const ETIQUETTE_MODALE = 'Sauvegarde chiffrée AES-256-GCM';
export const TITRE_EXPORT = 'Exporter une sauvegarde chiffrée';
export const TITRE_IMPORT = 'Restaurer une sauvegarde chiffrée';
export const TEXTE_EXPLICATION =
  'Chiffrement local AES-256-GCM (PBKDF2 600 000 itérations). Conservez soigneusement cette phrase secrète.';
export const LIBELLE_PHRASE = 'Phrase secrète *';
export const INDICATION_PHRASE = '6 caractères minimum';
/** The passphrase typed a second time on export: a slip in either makes a file nobody can restore. */
export const LIBELLE_CONFIRMATION = 'Confirmez la phrase secrète *';
export const INDICATION_CONFIRMATION = 'La même phrase, une seconde fois';
export const BOUTON_ANNULER = 'Annuler';
export const BOUTON_CHIFFRER = 'Chiffrer et enregistrer';
export const BOUTON_DECHIFFRER = 'Déchiffrer et restaurer';
export const BOUTON_EXPORTER = 'Exporter sauvegarde AES-256-GCM';
export const BOUTON_RESTAURER = 'Restaurer sauvegarde';
export const EN_COURS_EXPORT = 'Chiffrement et enregistrement en cours…';
export const EN_COURS_IMPORT = 'Déchiffrement et restauration en cours…';

/** The dialog's own check, before anything is read or written. */
export const ERREUR_PHRASE_COURTE = 'La phrase secrète doit contenir au moins 6 caractères.';
export const ERREUR_PHRASES_DIFFERENTES =
  'Les deux phrases secrètes ne sont pas identiques : saisissez exactement la même phrase dans les deux champs.';
/** `chiffrerSauvegarde`'s own check, for callers other than the dialog. */
export const ERREUR_PHRASE_COURTE_CHIFFREMENT = 'La phrase de sauvegarde doit contenir au moins 6 caractères.';
export const ERREUR_SAUVEGARDE = 'Échec de la sauvegarde.';
/** One text for a wrong passphrase and a damaged file: the two cannot be told apart. */
export const ERREUR_RESTAURATION = 'Phrase secrète incorrecte ou fichier de sauvegarde invalide.';
export const ERREUR_STOCKAGE_RESTAURATION = "Échec d'écriture dans la base locale : aucune donnée n'a été modifiée.";
export const ERREUR_LECTURE_FICHIER = 'Lecture du fichier impossible.';
export const ERREUR_WEBCRYPTO = 'Chiffrement indisponible : WebCrypto absent de ce contexte.';

export const PREFIXE_SAUVEGARDE_CREEE = 'Sauvegarde chiffrée AES-256-GCM créée. ';

export function messageRestauration(tables: number, lignes: number): string {
  return `Sauvegarde restaurée : ${tables} module(s), ${lignes} fiche(s).`;
}
