// The open backup or restore dialog, if any (the passphrase stays inside the dialog, never here).
import { signal } from '@preact/signals';
import type { DialogueSauvegarde } from './types';

export const dialogueSauvegarde = signal<DialogueSauvegarde | null>(null);

export function reinitialiserSauvegarde(): void {
  dialogueSauvegarde.value = null;
}
