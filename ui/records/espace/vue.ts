// What the shell and the workspace agree on: the workspace's current view and the back request the
// shell offers it first.
import { signal } from '@preact/signals';

export type VueEspace = 'liste' | 'formulaire' | 'fiche';

/** The shell's cancelable back request, offered to the workspace first. */
export const EVENEMENT_RETOUR_MODULE = 'quorix-back-module';

/** The view the open workspace shows (the bars and the back rule read it). */
export const vueEspace = signal<VueEspace>('liste');

export function reinitialiserVueEspace(): void {
  vueEspace.value = 'liste';
}
