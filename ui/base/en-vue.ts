// Bringing something the user must see into the viewport. The sticky header, the phone's
// contextual bar and its bottom bar cover the page's edges: an element's own scroll margins say
// how much, so "in view" and "scrolled into view" agree.
import type { RefObject } from 'preact';
import { useLayoutEffect } from 'preact/hooks';

/** True when the element lies wholly inside the viewport less its scroll margins. */
export function estEnVue(el: Element): boolean {
  const r = el.getBoundingClientRect();
  if (r.width === 0 && r.height === 0) return true;
  const style = getComputedStyle(el);
  const haut = parseFloat(style.scrollMarginTop) || 0;
  const bas = parseFloat(style.scrollMarginBottom) || 0;
  const hauteur = window.innerHeight || document.documentElement.clientHeight;
  return r.top >= haut && r.bottom <= hauteur - bas;
}

/** Scrolls the element into view, the least needed, unless it already is. */
export function amenerEnVue(el: Element | null | undefined): void {
  if (!el || estEnVue(el)) return;
  el.scrollIntoView({ block: 'nearest', behavior: 'instant' });
}

/** Brings the element into view each time `cle` changes to something that is not empty. */
export function useAmenerEnVue(el: RefObject<Element | null>, cle: string): void {
  useLayoutEffect(() => {
    if (cle !== '') amenerEnVue(el.current);
  }, [cle]);
}
