// Focus of a layer (dialog, drawer, menu sheet): it moves into the layer when the layer opens, Tab
// stays inside a modal layer, and when the layer closes focus goes back to what opened it, so
// keyboard users keep their place.
import type { RefObject } from 'preact';
import { useEffect } from 'preact/hooks';

const FOCALISABLES = 'button:not([disabled]), [href], input:not([disabled]), select:not([disabled]), textarea:not([disabled]), [tabindex]:not([tabindex="-1"])';

function focalisables(boite: HTMLElement): HTMLElement[] {
  return [...boite.querySelectorAll<HTMLElement>(FOCALISABLES)].filter((e) => e.getClientRects().length > 0);
}

/** Keeps Tab and Shift+Tab cycling inside the box. */
function garderTab(boite: HTMLElement, e: KeyboardEvent): void {
  if (e.key !== 'Tab') return;
  const liste = focalisables(boite);
  if (liste.length === 0) return;
  const premier = liste[0]!;
  const dernier = liste[liste.length - 1]!;
  const actif = document.activeElement;
  if (e.shiftKey && (actif === premier || !boite.contains(actif))) {
    e.preventDefault();
    dernier.focus();
  } else if (!e.shiftKey && (actif === dernier || !boite.contains(actif))) {
    e.preventDefault();
    premier.focus();
  }
}

/**
 * For a layer drawn while this hook's component is mounted: focus its `[data-focus-initial]`
 * element or its first control, trap Tab when `modale`, and on close give focus back to the
 * element that had it before, when focus was inside the layer or lost.
 */
export function useFocusCouche(boite: RefObject<HTMLElement | null>, options: { modale?: boolean } = {}): void {
  useEffect(() => {
    const ouvreur = document.activeElement instanceof HTMLElement ? document.activeElement : null;
    const b = boite.current;
    if (b) (b.querySelector<HTMLElement>('[data-focus-initial]') ?? focalisables(b)[0] ?? b).focus();
    const surTouche = (e: KeyboardEvent) => {
      if (options.modale && boite.current) garderTab(boite.current, e);
    };
    document.addEventListener('keydown', surTouche);
    return () => {
      document.removeEventListener('keydown', surTouche);
      const actif = document.activeElement;
      const perdu = !actif || actif === document.body || (b?.contains(actif) ?? false) || !actif.isConnected;
      // Restored after the layer is gone from the page (this runs before it is removed).
      if (perdu && ouvreur) queueMicrotask(() => ouvreur.isConnected && ouvreur.focus());
    };
  }, []);
}

/** Moves focus to a view's heading when the view opens, so screen readers and Tab start there. */
export function useFocusTitre(titre: RefObject<HTMLElement | null>): void {
  useEffect(() => {
    titre.current?.focus({ preventScroll: true });
  }, []);
}
