// The edge cue of a table that scrolls sideways: the box carries `data-masque-gauche` /
// `data-masque-droite` while columns are hidden on that side, so the style sheet can shade that
// edge (the sticky actions column covers the box's own right edge, so a background alone
// cannot show it there).
import type { RefObject } from 'preact';
import { useLayoutEffect } from 'preact/hooks';

/** Scroll offsets within this many px of an end count as that end. */
const MARGE_PX = 1;

export function useDebordLateral(boite: RefObject<HTMLElement | null>): void {
  useLayoutEffect(() => {
    const b = boite.current;
    if (!b) return;
    const noter = () => {
      b.toggleAttribute('data-masque-gauche', b.scrollLeft > MARGE_PX);
      b.toggleAttribute('data-masque-droite', b.scrollLeft + b.clientWidth < b.scrollWidth - MARGE_PX);
    };
    noter();
    b.addEventListener('scroll', noter, { passive: true });
    const observateur = typeof ResizeObserver === 'undefined' ? null : new ResizeObserver(noter);
    observateur?.observe(b);
    if (b.firstElementChild) observateur?.observe(b.firstElementChild);
    return () => {
      b.removeEventListener('scroll', noter);
      observateur?.disconnect();
    };
  }, []);
}
