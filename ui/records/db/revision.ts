// The "data changed" signal: moves when records changed outside the open workspace (the
// synchronisation cycle, a package import, a restore, a conflict settled, samples). Whoever shows
// records reads `revisionDonnees` and reloads when it moves. It follows the change feed: writes of
// module records move it, except the workspace's own, which reloads its list itself.
import { signal } from '@preact/signals';
import { ecouterEcritures } from './flux';

/** Moves by one at each committed write of records from outside the workspace; its value means nothing else. */
export const revisionDonnees = signal(0);

ecouterEcritures((e) => {
  if (e.fiches.size === 0 || e.origine === 'espace') return;
  revisionDonnees.value = revisionDonnees.peek() + 1;
});
