// The stored invitation list (meta "invitations_equipe") and its in-memory copy. Every change is
// a read-modify-write inside one transaction, so the team screen and the synchronisation cycle
// never overwrite each other's changes.
import { lireMeta, type EntreeCleValeur, type LectureLot, type LotEcritures } from '../../records/db';
import { invitations as invitationsAffichees } from './etat';
import { CLE_INVITATIONS, normaliserInvitations } from './regles';
import type { Invitation } from './types';

/** The stored list (empty when missing or not a list). */
export async function lireInvitations(): Promise<Invitation[]> {
  return normaliserInvitations(await lireMeta(CLE_INVITATIONS));
}

/** Reads the list inside a batch. */
export async function lireInvitationsDans(l: LectureLot): Promise<Invitation[]> {
  const entree = await l.entree<EntreeCleValeur>('meta', CLE_INVITATIONS);
  return normaliserInvitations(entree?.valeur);
}

/** The batch entry that stores `liste`. */
export function ecritureInvitations(liste: readonly Invitation[]): NonNullable<LotEcritures['entrees']>[number] {
  const entree: EntreeCleValeur<Invitation[]> = { cle: CLE_INVITATIONS, valeur: [...liste] };
  return { store: 'meta', entree };
}

/** The in-memory list the controller holds (read by the snapshot when the stored one is unreadable). */
export function invitationsConnues(): Invitation[] {
  return normaliserInvitations(invitationsAffichees.value);
}

export function retenirInvitations(liste: readonly Invitation[]): void {
  invitationsAffichees.value = [...liste];
}
