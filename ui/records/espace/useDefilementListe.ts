// The list's scroll position per module: followed while a loaded list is shown, remembered when
// the module is left or the list gives way to a form or sheet, and restored when the list comes
// back (on reopening, once its records are drawn).
import { useEffect, useLayoutEffect, useRef } from 'preact/hooks';
import { lireMemoire, memoriserListe } from './memoire';

export interface ParametresDefilement {
  moduleId: string;
  /** Module id and mode: a new one opens the module's list where it was left. */
  cle: string;
  /** The shell's latest "ouvrir" request number: a new one reopens too. */
  ouverture: number;
  /** The records shown and their loading: the remembered position waits for them. */
  donnees: unknown;
  chargement: boolean;
  /** True while a loaded list is shown; read when a scroll event arrives. */
  listeAffichee(): boolean;
}

export interface DefilementListe {
  /** Keeps the current position as the module's list position. */
  memoriser(): void;
  /** On the next frame, without animation, back to the remembered list position. */
  restaurer(): void;
}

function defilementFenetre(): number {
  return typeof window === 'undefined' ? 0 : window.scrollY;
}

export function useDefilementListe(p: ParametresDefilement): DefilementListe {
  const dernier = useRef(0);
  const enAttente = useRef<number | null>(null);
  const actuels = useRef(p);
  actuels.current = p;

  // A layout effect: its cleanup must keep the list position of the module being left before
  // the new content's scroll events.
  useLayoutEffect(() => {
    const haut = lireMemoire(p.moduleId)?.defilement ?? 0;
    dernier.current = haut;
    enAttente.current = haut > 0 ? haut : null;
    return () => {
      memoriserListe(p.moduleId, { defilement: dernier.current });
    };
  }, [p.cle, p.ouverture]);

  // Once the reopened module's list is drawn, back to where it was left.
  useLayoutEffect(() => {
    const haut = enAttente.current;
    if (haut === null || p.chargement) return;
    enAttente.current = null;
    dernier.current = haut;
    window.scrollTo({ top: haut, behavior: 'instant' });
  }, [p.donnees, p.chargement]);

  // Scroll events arrive a frame late: the view is checked when they arrive.
  useEffect(() => {
    const surDefilement = () => {
      if (actuels.current.listeAffichee()) dernier.current = defilementFenetre();
    };
    window.addEventListener('scroll', surDefilement, { passive: true });
    return () => window.removeEventListener('scroll', surDefilement);
  }, []);

  return {
    memoriser() {
      dernier.current = defilementFenetre();
      memoriserListe(actuels.current.moduleId, { defilement: dernier.current });
    },
    restaurer() {
      const haut = lireMemoire(actuels.current.moduleId)?.defilement ?? 0;
      dernier.current = haut;
      requestAnimationFrame(() => window.scrollTo({ top: haut, behavior: 'instant' }));
    },
  };
}
