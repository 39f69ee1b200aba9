// The 2-second timer of the cycle: armed while the page is a main device whose LAN server is
// active and whose host is present; a tick during a running cycle does nothing more. And the last
// cycle the host asks for before its window closes.
import { computed, effect } from '@preact/signals';
import { modeCollaborateur } from '../../../accounts/etat-session';
import { etatServeurWifi } from '../etat-serveur';
import { hotePresent } from '../../../base/hote';
import { PERIODE_CYCLE_MS, cycleFinal, cycleSynchronisation } from './cycle';

/** The longest the window waits for the last cycle before it closes anyway (nothing is lost then either). */
export const DELAI_CYCLE_FINAL_MS = 4000;

/** What the host's window calls before closing: resolves once the last cycle is done (or timed out). */
export type AvantFermeture = () => Promise<boolean>;

declare global {
  interface Window {
    quorixAvantFermeture?: AvantFermeture;
  }
}

function avantFermeture(): Promise<boolean> {
  if (modeCollaborateur.peek()) return Promise.resolve(true);
  const delai = new Promise<boolean>((ok) => setTimeout(() => ok(false), DELAI_CYCLE_FINAL_MS));
  return Promise.race([cycleFinal(), delai]);
}

export function installerCycleWifi(): () => void {
  if (typeof window !== 'undefined') window.quorixAvantFermeture = avantFermeture;
  // Only the flag re-arms the timer, not each new revision or session list.
  const actif = computed(() => etatServeurWifi.value.actif);
  const arret = effect(() => {
    if (modeCollaborateur.value || !actif.value || !hotePresent()) return;
    const minuterie = setInterval(() => void cycleSynchronisation(), PERIODE_CYCLE_MS);
    return () => clearInterval(minuterie);
  });
  return () => {
    arret();
    if (typeof window !== 'undefined' && window.quorixAvantFermeture === avantFermeture) delete window.quorixAvantFermeture;
  };
}
