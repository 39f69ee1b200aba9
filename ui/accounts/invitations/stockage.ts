// The stored invitation list (meta "invitations_equipe") and its in-memory copy. Every change is
// a read-modify-write inside one transaction, so the team screen and the synchronisation cycle
// never overwrite each other's changes.
import { attendre, executerTransaction, lireMeta, type EntreeCleValeur } from '../../records/db';
import { invitations as invitationsAffichees } from './etat';
import { CLE_INVITATIONS, normaliserInvitations } from './regles';
import type { Invitation } from './types';

/** The stored list (empty when missing or not a list). */
export async function lireInvitations(): Promise<Invitation[]> {
  return normaliserInvitations(await lireMeta(CLE_INVITATIONS));
}

/** Reads the list inside `tx` (a transaction covering `meta`). */
export async function lireInvitationsDans(tx: IDBTransaction): Promise<Invitation[]> {
  const entree = (await attendre(tx.objectStore('meta').get(CLE_INVITATIONS))) as EntreeCleValeur | undefined;
  return normaliserInvitations(entree?.valeur);
}

/** Writes the list inside `tx` (read-write over `meta`). */
export function ecrireInvitationsDans(tx: IDBTransaction, liste: readonly Invitation[]): Promise<IDBValidKey> {
  const entree: EntreeCleValeur<Invitation[]> = { cle: CLE_INVITATIONS, valeur: [...liste] };
  return attendre(tx.objectStore('meta').put(entree));
}

/** The in-memory list the controller holds (read by the snapshot when the stored one is unreadable). */
export function invitationsConnues(): Invitation[] {
  return normaliserInvitations(invitationsAffichees.value);
}

export function retenirInvitations(liste: readonly Invitation[]): void {
  invitationsAffichees.value = [...liste];
}

/**
 * Changes the stored list with `modifier` in one transaction and returns the new list;
 * the in-memory copy follows once the transaction has committed.
 */
export async function modifierInvitations(modifier: (liste: Invitation[]) => Invitation[]): Promise<Invitation[]> {
  const liste = await executerTransaction(['meta'], 'readwrite', async (tx) => {
    const nouvelle = modifier(await lireInvitationsDans(tx));
    await ecrireInvitationsDans(tx, nouvelle);
    return nouvelle;
  });
  retenirInvitations(liste);
  return liste;
}
