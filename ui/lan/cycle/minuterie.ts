// The 2-second timer of the cycle: armed while the page is a main device whose LAN server is
// active and whose host is present; a tick during a running cycle does nothing more.
import { computed, effect } from '@preact/signals';
import { modeCollaborateur } from '../../accounts/etat-session';
import { etatServeurWifi } from '../etat-serveur';
import { hotePresent } from '../../base/hote';
import { PERIODE_CYCLE_MS, cycleSynchronisation } from './cycle';

export function installerCycleWifi(): () => void {
  // Only the flag re-arms the timer, not each new revision or session list.
  const actif = computed(() => etatServeurWifi.value.actif);
  return effect(() => {
    if (modeCollaborateur.value || !actif.value || !hotePresent()) return;
    const minuterie = setInterval(() => void cycleSynchronisation(), PERIODE_CYCLE_MS);
    return () => clearInterval(minuterie);
  });
}
