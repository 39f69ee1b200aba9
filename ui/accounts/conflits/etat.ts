// The queue of version conflicts waiting for the user, first shown first (file.ts feeds it).
import { signal } from '@preact/signals';
import type { ConflitSync } from './types';

export const conflits = signal<ConflitSync[]>([]);

export function reinitialiserConflits(): void {
  conflits.value = [];
}
