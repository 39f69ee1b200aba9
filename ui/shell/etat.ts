// The frame's own state: boot, screens and history, the unsaved-changes guard, training mode,
// appearance, drawers and the dashboard counts. The controller's operations (controleur.ts) change
// these. Shared state of the subsystems lives with its owner; reinitialiserEtat resets them all.
// Nothing here is persisted.
import { computed, signal } from '@preact/signals';
import { CATALOGUE } from '../records/catalogue';
import { reinitialiserStructure } from '../records/structure/etat';
import { reinitialiserVueEspace } from '../records/espace/vue';
import { reinitialiserConflits } from '../accounts/conflits/etat';
import { reinitialiserSession } from '../accounts/etat-session';
import { reinitialiserInvitations } from '../accounts/invitations/etat';
import { reinitialiserSauvegarde } from '../accounts/sauvegarde/etat';
import { reinitialiserCollaborateur } from '../lan/collaborateur/etat';
import { reinitialiserServeurWifi } from '../lan/maitre/etat-serveur';
import { messageParametres } from '../base/message-parametres';
import type { PreferencesAffichage } from './affichage';
import type { EntreeNavigation } from './navigation';
import type { IdEcran } from './registre';
import type { Theme } from './theme';

export const pret = signal(false);
/** A boot failure that leaves nothing usable (the local database cannot be opened). */
export const erreurDemarrage = signal('');
export const ecranCourant = signal<IdEcran>('accueil');
export const moduleCourant = signal<string>(CATALOGUE[0]!.id);
export const historique = signal<EntreeNavigation[]>([]);
export const dirty = signal(false);
/** A navigation held back by the unsaved-changes dialog (the dialog shows while set). */
export const navigationEnAttente = signal<(() => void) | null>(null);
export const modeFormation = signal(false);
export const theme = signal<Theme>('clair');
export const affichage = signal<PreferencesAffichage>({ hauteurChampPx: 44, espacementLibellePx: 8 });
/** Document orientations per kind; the document settings feature owns their shape. */
export const orientations = signal<Record<string, string>>({});
export const tiroirPrincipalOuvert = signal(false);
export const tiroirPlusOuvert = signal(false);
export const barreLateraleRepliee = signal(false);
/** Per module id, the number of its records that are not practice records. */
export const compteurs = signal<Record<string, number>>({});

export const totalFiches = computed(() => Object.values(compteurs.value).reduce((s, n) => s + n, 0));

/** Back to the state of a page that has just loaded (used by tests): the frame's and every owner's. */
export function reinitialiserEtat(): void {
  pret.value = false;
  erreurDemarrage.value = '';
  reinitialiserSession();
  reinitialiserStructure();
  ecranCourant.value = 'accueil';
  moduleCourant.value = CATALOGUE[0]!.id;
  historique.value = [];
  dirty.value = false;
  reinitialiserVueEspace();
  navigationEnAttente.value = null;
  modeFormation.value = false;
  tiroirPrincipalOuvert.value = false;
  tiroirPlusOuvert.value = false;
  barreLateraleRepliee.value = false;
  compteurs.value = {};
  reinitialiserConflits();
  reinitialiserSauvegarde();
  reinitialiserServeurWifi();
  messageParametres.value = '';
  reinitialiserInvitations();
  reinitialiserCollaborateur();
}
