// Listens to the shell's back request for the workspace's life and answers it: the request is
// taken (its default prevented) only when the workspace closed something.
import { useEffect, useRef } from 'preact/hooks';
import { effetRetour, EVENEMENT_RETOUR_MODULE, type EffetRetour, type EtatRetour } from './retour';

export interface PortsRetour {
  /** The layers and view open now. */
  etat(): EtatRetour;
  fermer(effet: EffetRetour): void;
}

export function useRetourModule(ports: PortsRetour): void {
  // The latest render's ports: the listener stays the same for the workspace's life.
  const actuels = useRef(ports);
  actuels.current = ports;
  useEffect(() => {
    const surRetour = (e: Event) => {
      const couchesSeulement = (e as CustomEvent<{ couchesSeulement?: boolean } | null>).detail?.couchesSeulement === true;
      const effet = effetRetour(actuels.current.etat(), couchesSeulement);
      if (effet === null) return;
      actuels.current.fermer(effet);
      e.preventDefault();
    };
    window.addEventListener(EVENEMENT_RETOUR_MODULE, surRetour);
    return () => window.removeEventListener(EVENEMENT_RETOUR_MODULE, surRetour);
  }, []);
}
