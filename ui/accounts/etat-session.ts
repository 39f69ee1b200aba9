// The open session: who is signed in, the accounts the sign-in screen lists, the lock and whether
// this device works as a collaborator of a main device. The session operations change these; the
// screens read them.
import { computed, signal } from '@preact/signals';
import type { Compte } from '../records/db';
import { permissionsDuRole } from './roles';

export const compteCourant = signal<Compte | null>(null);
export const comptes = signal<Compte[]>([]);
export const verrouille = signal(false);
export const raisonVerrouillage = signal('');
/** This device is a collaborator's: its session and its data are the main device's. */
export const modeCollaborateur = signal(false);

/** The current account's id: watchers key on it, not on the account object a refresh may replace. */
export const idCompteCourant = computed(() => compteCourant.value?.id ?? '');

/** Rights of the current account, recomputed whenever it changes. */
export const permissions = computed(() => permissionsDuRole(compteCourant.value?.role));

/** Back to the session of a page that has just loaded. */
export function reinitialiserSession(): void {
  modeCollaborateur.value = false;
  compteCourant.value = null;
  comptes.value = [];
  verrouille.value = false;
  raisonVerrouillage.value = '';
}
