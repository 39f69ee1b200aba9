// What the shell's back request does in the workspace: the first open layer closes (the form's
// unsaved-changes dialog, the tools drawer, the delete dialog, the row menu, in that order), else
// the form or sheet goes back to the list. The request Escape raises only closes a layer.
import type { VueEspace } from './vue';
export { EVENEMENT_RETOUR_MODULE } from './vue';

export interface EtatRetour {
  dialogueFormulaire: boolean;
  tiroir: boolean;
  suppression: boolean;
  menuLigne: boolean;
  vue: VueEspace;
}

export type EffetRetour = 'dialogue' | 'tiroir' | 'suppression' | 'menu' | 'liste';

/** What to close; `null` leaves the request to the shell. */
export function effetRetour(etat: EtatRetour, couchesSeulement: boolean): EffetRetour | null {
  if (etat.dialogueFormulaire) return 'dialogue';
  if (etat.tiroir) return 'tiroir';
  if (etat.suppression) return 'suppression';
  if (etat.menuLigne) return 'menu';
  if (!couchesSeulement && etat.vue !== 'liste') return 'liste';
  return null;
}
