// The two backup operations as the dialog runs them: make the encrypted file, and restore one
// from its text. Failures are values with the dialog's French messages.
import { texteEnBase64 } from '../../base/base64';
import { enregistrerFichier, type ResultatEnregistrement } from '../../base/fichiers';
import { nomFichierSauvegarde, serialiserEnveloppe } from './enveloppe';
import { chiffrerSauvegarde, dechiffrerSauvegarde, ErreurChiffrement } from './chiffrement';
import { construireContenuSauvegarde } from './contenu';
import { appliquerSauvegarde, ErreurStockageSauvegarde, type ResultatRestauration } from './application';
import {
  ERREUR_RESTAURATION,
  ERREUR_SAUVEGARDE,
  ERREUR_STOCKAGE_RESTAURATION,
  PREFIXE_SAUVEGARDE_CREEE,
} from './textes';

export type Issue<T> = { ok: true; valeur: T } | { ok: false; message: string };

export interface FichierSauvegarde {
  nom: string;
  texte: string;
}

/** Plaintext from the database, encrypted, serialised: the file to write. */
export async function creerFichierSauvegarde(phrase: string, structure: unknown, maintenant: Date = new Date()): Promise<FichierSauvegarde> {
  const contenu = await construireContenuSauvegarde(structure, maintenant);
  const enveloppe = await chiffrerSauvegarde(contenu, phrase);
  return { nom: nomFichierSauvegarde(maintenant.getTime()), texte: serialiserEnveloppe(enveloppe) };
}

/**
 * Makes and saves the backup. An error before the save keeps the dialog open with its text;
 * a failed save still ends the export and reports the save message.
 */
export async function exporterSauvegarde(
  phrase: string,
  structure: unknown,
  enregistrer: (nom: string, type: string, base64: string, ouvrir: boolean) => Promise<ResultatEnregistrement> = enregistrerFichier,
): Promise<Issue<string>> {
  let fichier: FichierSauvegarde;
  try {
    fichier = await creerFichierSauvegarde(phrase, structure);
  } catch (e) {
    return { ok: false, message: e instanceof Error && e.message ? e.message : ERREUR_SAUVEGARDE };
  }
  const r = await enregistrer(fichier.nom, 'application/json', texteEnBase64(fichier.texte), false);
  return { ok: true, valeur: r.ok ? PREFIXE_SAUVEGARDE_CREEE + r.message : r.message };
}

/**
 * Parses, decrypts, checks and applies a backup file's text. A wrong passphrase and a damaged
 * file give the same message; a database failure says so. Either way nothing has changed.
 */
export async function restaurerDepuisTexte(texte: string, phrase: string, utilisateur: string): Promise<Issue<ResultatRestauration>> {
  let contenu: unknown;
  try {
    contenu = await dechiffrerSauvegarde(JSON.parse(texte) as unknown, phrase);
  } catch (e) {
    // Only a missing WebCrypto has its own text; everything else may be a wrong passphrase.
    return { ok: false, message: e instanceof ErreurChiffrement ? e.message : ERREUR_RESTAURATION };
  }
  try {
    return { ok: true, valeur: await appliquerSauvegarde(contenu, utilisateur) };
  } catch (e) {
    return { ok: false, message: e instanceof ErreurStockageSauvegarde ? ERREUR_STOCKAGE_RESTAURATION : ERREUR_RESTAURATION };
  }
}
