// What the package buttons do to the shell: export, import with the conflicts queued and the
// data-changed signal, and the message line.
import { signal } from '@preact/signals';
import { compteCourant, comptes } from '../etat-session';
import { ajouterConflits } from '../conflits/file';
import { messageSynchronisation } from '../conflits/resolution';
import { exporterPaquet, importerTextePaquet } from './operations';
import { ERREUR_PAQUET, messageImportPaquet } from './textes';

/** An export or an import is running (the buttons wait). */
export const paquetEnCours = signal<'export' | 'import' | null>(null);

/** A short, stable name of this installation: its owner account's id. */
export function identifiantAppareil(): string {
  const proprietaire = comptes.peek().find((c) => c.role === 'proprietaire');
  return proprietaire ? `yqz-${String(proprietaire.id).slice(0, 8)}` : 'yqz';
}

export async function exporterPaquetSync(): Promise<void> {
  if (paquetEnCours.peek()) return;
  paquetEnCours.value = 'export';
  // The old message goes at once: the line then shows only what this operation gives.
  messageSynchronisation.value = '';
  try {
    messageSynchronisation.value = await exporterPaquet(identifiantAppareil());
  } finally {
    paquetEnCours.value = null;
  }
}

export async function importerPaquetSync(fichier: Blob | undefined): Promise<void> {
  if (!fichier || paquetEnCours.peek()) return;
  paquetEnCours.value = 'import';
  messageSynchronisation.value = '';
  try {
    let texte: string;
    try {
      texte = await fichier.text();
    } catch {
      messageSynchronisation.value = ERREUR_PAQUET;
      return;
    }
    const r = await importerTextePaquet(texte, compteCourant.peek()?.identifiant ?? 'proprietaire');
    if (!r.ok) {
      messageSynchronisation.value = r.message;
      return;
    }
    const b = r.valeur;
    // The package file still holds the other side: a failure to store them only loses the list.
    await ajouterConflits(b.conflits).catch(() => undefined);
    messageSynchronisation.value = messageImportPaquet(b.ajoutes, b.remplaces, b.supprimes, b.conflits.length);
  } finally {
    paquetEnCours.value = null;
  }
}
