// What a user would see as "does not fit", measured in the page: the page wider than the window,
// a button outside the window or clipped by a box that cannot scroll to it, a button whose text
// runs past its edge, a date or number input that cannot show its whole value.
import type { Page } from 'playwright-core';

export interface Debords {
  /** Page width beyond the window, px. */
  page: number;
  /** Visible buttons that are cut or out of reach, by name. */
  boutons: string[];
  /** Date, number and computed inputs whose value is wider than their box: "id: value". */
  saisies: string[];
}

/**
 * `saisiesEnPlus`: selectors of further inputs that must show their whole value (generated numbers).
 * `portee`: only the buttons and inputs inside this element count (the page width always does).
 */
export function mesurerDebords(page: Page, saisiesEnPlus: readonly string[] = [], portee = 'body'): Promise<Debords> {
  return page.evaluate(([enPlus, dans]) => {
    const cadre = document.querySelector(dans) ?? document.body;
    const TOLERANCE = 1;
    const racine = document.documentElement;
    const nom = (el: Element) =>
      (el.getAttribute('aria-label') || el.textContent || el.getAttribute('data-testid') || el.tagName).trim().slice(0, 60);
    const visible = (el: Element) => {
      const r = el.getBoundingClientRect();
      const s = getComputedStyle(el);
      return r.width > 0 && r.height > 0 && s.visibility !== 'hidden' && (el as HTMLElement).offsetParent !== null;
    };

    /** Why a button cannot be reached or read in full, or null. */
    function defaut(b: HTMLElement): string | null {
      const r = b.getBoundingClientRect();
      if (b.scrollWidth > b.clientWidth + TOLERANCE) return 'texte coupé';
      let defilant = false;
      for (let a = b.parentElement; a && a !== document.body; a = a.parentElement) {
        const ox = getComputedStyle(a).overflowX;
        if (ox === 'visible') continue;
        const ra = a.getBoundingClientRect();
        if (ox === 'auto' || ox === 'scroll') {
          // Reachable by scrolling this box: inside its scrollable extent.
          const gauche = r.left - ra.left + a.scrollLeft;
          if (gauche < -TOLERANCE || gauche + r.width > a.scrollWidth + TOLERANCE) return 'hors de sa zone de défilement';
          defilant = true;
        } else if (r.left < ra.left - TOLERANCE || r.right > ra.right + TOLERANCE) {
          return 'coupé par son cadre';
        }
      }
      if (!defilant && (r.left < -TOLERANCE || r.right > racine.clientWidth + TOLERANCE)) return 'hors de la fenêtre';
      return null;
    }

    const boutons: string[] = [];
    for (const b of cadre.querySelectorAll<HTMLElement>('button, [role="button"]')) {
      if (!visible(b)) continue;
      const d = defaut(b);
      if (d) boutons.push(`${nom(b)} (${d})`);
    }
    const saisies: string[] = [];
    const selecteur = ['input[data-date-fr]', 'input[inputmode="numeric"]', 'input[readonly]', ...enPlus].join(', ');
    for (const i of cadre.querySelectorAll<HTMLInputElement>(selecteur)) {
      if (visible(i) && i.scrollWidth > i.clientWidth) saisies.push(`${i.id}: ${i.value}`);
    }
    return { page: racine.scrollWidth - racine.clientWidth, boutons, saisies };
  }, [saisiesEnPlus, portee] as const);
}
