// What the backup buttons and dialog do: open the dialog, run the export or the
// restore, report in the settings message line, adopt a restored identity.
import { compteCourant } from '../etat-session';
import { dialogueSauvegarde } from './etat';
import { messageParametres } from '../../base/message-parametres';
import { structure } from '../../records/structure/etat';
import { adopterStructure } from '../../records/structure/etat';
import { LONGUEUR_MIN_PHRASE } from './chiffrement';
import { exporterSauvegarde, restaurerDepuisTexte } from './operations';
import { ERREUR_LECTURE_FICHIER, ERREUR_PHRASE_COURTE, ERREUR_PHRASES_DIFFERENTES, messageRestauration } from './textes';
import type { DialogueSauvegarde } from './types';

export function ouvrirExportSauvegarde(): void {
  dialogueSauvegarde.value = { mode: 'export' };
}

/** The whole text of the chosen file, then the dialog in restore mode. */
export async function ouvrirImportSauvegarde(fichier: Blob): Promise<void> {
  let texteFichier: string;
  try {
    texteFichier = await fichier.text();
  } catch {
    messageParametres.value = ERREUR_LECTURE_FICHIER;
    return;
  }
  dialogueSauvegarde.value = { mode: 'import', texteFichier };
}

export function fermerDialogueSauvegarde(): void {
  dialogueSauvegarde.value = null;
}

/**
 * The dialog's confirmation. Resolves with the error to show (the dialog stays open), or with
 * null once the dialog is closed and the settings line holds the result. An export needs the
 * passphrase typed twice, the same: nothing is read or written otherwise.
 */
export async function confirmerSauvegarde(dialogue: DialogueSauvegarde, phrase: string, confirmation?: string): Promise<string | null> {
  if (phrase.length < LONGUEUR_MIN_PHRASE) return ERREUR_PHRASE_COURTE;
  if (dialogue.mode === 'export') {
    if (confirmation !== phrase) return ERREUR_PHRASES_DIFFERENTES;
    const r = await exporterSauvegarde(phrase, structure.peek());
    if (!r.ok) return r.message;
    fermerSiToujours(dialogue);
    messageParametres.value = r.valeur;
    return null;
  }
  const r = await restaurerDepuisTexte(dialogue.texteFichier, phrase, compteCourant.peek()?.identifiant ?? 'proprietaire');
  if (!r.ok) return r.message;
  if (r.valeur.structure) adopterStructure(r.valeur.structure);
  fermerSiToujours(dialogue);
  messageParametres.value = messageRestauration(r.valeur.tablesRestaurees, r.valeur.lignesRestaurees);
  return null;
}

/** Closes the dialog unless it was closed (lock, back key) or replaced while the work ran. */
function fermerSiToujours(dialogue: DialogueSauvegarde): void {
  if (dialogueSauvegarde.peek() === dialogue) dialogueSauvegarde.value = null;
}
