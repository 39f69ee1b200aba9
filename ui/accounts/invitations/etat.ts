// The team invitations as last read or written (stockage.ts keeps it in step with the store).
import { signal } from '@preact/signals';

/** Kept as read: stockage.ts normalises it when it is used. */
export const invitations = signal<unknown[]>([]);

export function reinitialiserInvitations(): void {
  invitations.value = [];
}
