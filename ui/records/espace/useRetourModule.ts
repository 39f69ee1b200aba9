// Listens to the shell's back request for the workspace's life and answers it: the request is
// taken (its default prevented) only when the workspace closed something.
import { useEffect, useRef } from 'preact/hooks';
import { effetRetour, EVENEMENT_RETOUR_MODULE, type EffetRetour, type EtatRetour } from './retour';

/** `etat`: the layers and view open at this render; `fermer` closes what the request asks. */
export function useRetourModule(etat: EtatRetour, fermer: (effet: EffetRetour) => void): void {
  // The latest render's state and handler: the listener stays the same for the workspace's life.
  const actuels = useRef({ etat, fermer });
  actuels.current = { etat, fermer };
  useEffect(() => {
    const surRetour = (e: Event) => {
      const couchesSeulement = (e as CustomEvent<{ couchesSeulement?: boolean } | null>).detail?.couchesSeulement === true;
      const effet = effetRetour(actuels.current.etat, couchesSeulement);
      if (effet === null) return;
      actuels.current.fermer(effet);
      e.preventDefault();
    };
    window.addEventListener(EVENEMENT_RETOUR_MODULE, surRetour);
    return () => window.removeEventListener(EVENEMENT_RETOUR_MODULE, surRetour);
  }, []);
}
