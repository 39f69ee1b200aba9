// What the shell and the workspace agree on: the workspace's current view, the title each view
// gives the shell, and the back request the shell offers the workspace first.
import { signal } from '@preact/signals';
import type { DefinitionModule } from '../catalogue/types';

export type VueEspace = 'liste' | 'formulaire' | 'fiche';

/** The shell's cancelable back request, offered to the workspace first. */
export const EVENEMENT_RETOUR_MODULE = 'quorix-back-module';

/** The view the open workspace shows (the bars and the back rule read it). */
export const vueEspace = signal<VueEspace>('liste');

export function reinitialiserVueEspace(): void {
  vueEspace.value = 'liste';
}

export function titreVue(module: DefinitionModule, vue: VueEspace, edition: boolean): string {
  if (vue === 'formulaire') return (edition ? 'Modifier — ' : 'Nouveau — ') + module.objetCentral;
  if (vue === 'fiche') return 'Fiche — ' + module.objetCentral;
  return module.nom;
}
