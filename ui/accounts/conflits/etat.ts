// The conflicts waiting for the user (file.ts keeps them, in storage too): every one of them,
// and the dialog's queue, which "Reporter" empties while they stay waiting.
import { signal } from '@preact/signals';
import type { ConflitSync } from './types';

/** Every conflict not settled yet, oldest first. */
export const conflitsEnAttente = signal<ConflitSync[]>([]);
/** The dialog's queue: shown while not empty, first shown first. */
export const conflits = signal<ConflitSync[]>([]);

export function reinitialiserConflits(): void {
  conflitsEnAttente.value = [];
  conflits.value = [];
}
