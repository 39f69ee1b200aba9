// The "data changed" signal: records changed outside the open workspace (the synchronisation
// cycle, a package import, a restore, samples from the home screen). Whoever shows records reads
// `revisionDonnees` and reloads when it moves; whoever changes them calls the signal.
import { signal } from '@preact/signals';

/** Moves by one at each change from outside; its value means nothing else. */
export const revisionDonnees = signal(0);

export function signalerDonneesModifiees(): void {
  revisionDonnees.value = revisionDonnees.peek() + 1;
}

/**
 * Latest-wins guard for reloads that may overlap: `debut()` gives a ticket, `estDernier(ticket)`
 * says whether no later reload started since.
 */
export function creerGardeDernier(): { debut(): number; estDernier(ticket: number): boolean } {
  let dernier = 0;
  return {
    debut: () => ++dernier,
    estDernier: (ticket) => ticket === dernier,
  };
}
