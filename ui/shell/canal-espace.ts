// The channel from the shell to the module workspace. The shell never reaches into the
// workspace's state: it posts a numbered request, the workspace acts on each new number.
// - "ouvrir": reset as when a module opens (list view, nothing open, no selection, no message,
//   no pending deletion, drawer closed), also for the module already open;
// - "liste": leave the form or sheet for the list, through the unsaved-changes guard.
import { signal } from '@preact/signals';

export type TypeDemandeEspace = 'ouvrir' | 'liste';

export interface DemandeEspace {
  numero: number;
  type: TypeDemandeEspace;
}

export const demandeEspace = signal<DemandeEspace>({ numero: 0, type: 'ouvrir' });

export function demanderEspace(type: TypeDemandeEspace): void {
  demandeEspace.value = { numero: demandeEspace.peek().numero + 1, type };
}
