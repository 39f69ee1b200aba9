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

export interface OptionsFocusCouche {
  /** Tab and Shift+Tab stay inside the layer. */
  modale?: boolean;
  /** Focus goes to the layer itself (it must take `tabIndex={-1}`), not to a control in it. */
  surBoite?: boolean;
}

/** Moves focus into the layer: its `[data-focus-initial]` element, else its first control, else itself. */
export function entrerFocus(boite: HTMLElement, options: OptionsFocusCouche = {}): void {
  const cible = options.surBoite ? boite : (boite.querySelector<HTMLElement>('[data-focus-initial]') ?? focalisables(boite)[0] ?? boite);
  cible.focus();
}

/**
 * For a layer drawn while this hook's component is mounted: move focus into it (`entrerFocus`),
 * trap Tab when `modale`, and on close give focus back to the element that had it before, when
 * focus was inside the layer or lost.
 */
export function useFocusCouche(boite: RefObject<HTMLElement | null>, options: OptionsFocusCouche = {}): void {
  useEffect(() => {
    const ouvreur = document.activeElement instanceof HTMLElement ? document.activeElement : null;
    const b = boite.current;
    if (b) entrerFocus(b, options);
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
