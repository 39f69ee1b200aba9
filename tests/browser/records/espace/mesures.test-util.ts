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
      if (b.scrollWidth > b.clientWidth + TOLERANCE) return 'texte coupé';
      let defilant = false;
      for (let a = b.parentElement; a && a !== document.body; a = a.parentElement) {
        const ox = getComputedStyle(a).overflowX;
        if (ox === 'visible') continue;
        if (ox === 'auto' || ox === 'scroll') {
          // Reachable by scrolling this box: scroll it as a user would until the button is in
          // its visible area (a sticky column or a clipped overflow never gets there).
          const avant = a.scrollLeft;
          const r0 = b.getBoundingClientRect();
          const ra0 = a.getBoundingClientRect();
          const gauche = ra0.left + a.clientLeft;
          const droite = gauche + a.clientWidth;
          if (r0.left < gauche) a.scrollLeft -= gauche - r0.left;
          else if (r0.right > droite) a.scrollLeft += r0.right - droite;
          const r = b.getBoundingClientRect();
          a.scrollLeft = avant;
          if (r.left < gauche - TOLERANCE || r.right > droite + TOLERANCE) return 'hors de la zone visible de sa boîte défilante';
          defilant = true;
        } else {
          const r = b.getBoundingClientRect();
          const ra = a.getBoundingClientRect();
          if (r.left < ra.left - TOLERANCE || r.right > ra.right + TOLERANCE) return 'coupé par son cadre';
        }
      }
      const r = b.getBoundingClientRect();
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

export interface DefautsListe {
  /** Words (split at spaces and hyphens) of a cell or header drawn over two lines: "text". */
  motsCoupes: string[];
  /** Sample badges drawn outside the cell they mark. */
  badges: string[];
  /** Phone: references on more than one line, or cut without their full text in a title. */
  references: string[];
  /** Phone: row-menu buttons not wholly in view (window and the list's box, without scrolling). */
  menus: string[];
  /** Phone: targets under 44 × 44 px (check boxes through their label, sort headers, row menus). */
  cibles: string[];
}

/** What the list shows, measured on its drawn rows and its header. */
export function mesurerListe(page: Page, moduleId: string, telephone: boolean): Promise<DefautsListe> {
  return page.evaluate(
    ([id, tel]) => {
      const liste = document.querySelector(`[data-testid="liste-${id}"]`)!;
      const boite = liste.closest('.quorix-table-defilement') ?? liste;
      const TOLERANCE = 0.5;
      const cellules = [...liste.querySelectorAll<HTMLElement>('[role="cell"], [role="columnheader"], td, th')];

      const motsCoupes: string[] = [];
      for (const cellule of cellules) {
        const parcours = document.createTreeWalker(cellule, NodeFilter.SHOW_TEXT);
        for (let n = parcours.nextNode(); n; n = parcours.nextNode()) {
          const texte = n.textContent ?? '';
          for (const m of texte.matchAll(/[^\s\-]+/g)) {
            const r = document.createRange();
            r.setStart(n, m.index);
            r.setEnd(n, m.index + m[0].length);
            const lignes = new Set([...r.getClientRects()].filter((x) => x.width > 0).map((x) => Math.round(x.top)));
            if (lignes.size > 1) motsCoupes.push(m[0]);
          }
        }
      }

      const badges: string[] = [];
      for (const b of liste.querySelectorAll('.quorix-badge-exemple')) {
        const cellule = b.closest('[role="cell"], td')!;
        const rb = b.getBoundingClientRect();
        const rc = cellule.getBoundingClientRect();
        if (rb.left < rc.left - TOLERANCE || rb.right > rc.right + TOLERANCE || rb.top < rc.top - TOLERANCE || rb.bottom > rc.bottom + TOLERANCE) {
          badges.push(cellule.textContent ?? '');
        }
      }

      const references: string[] = [];
      const menus: string[] = [];
      const cibles: string[] = [];
      if (tel) {
        for (const ref of liste.querySelectorAll<HTMLElement>('tbody .quorix-reference')) {
          const texte = [...ref.childNodes].filter((c) => c.nodeType === Node.TEXT_NODE).map((c) => c.textContent).join('');
          const r = document.createRange();
          r.selectNodeContents(ref.lastChild!);
          const lignes = new Set([...r.getClientRects()].map((x) => Math.round(x.top)));
          if (lignes.size > 1) references.push(`${texte} (sur ${lignes.size} lignes)`);
          const coupee = ref.scrollWidth > ref.clientWidth;
          if (coupee && ref.closest('[title]')?.getAttribute('title') !== texte) references.push(`${texte} (coupée sans titre)`);
        }
        const rb = boite.getBoundingClientRect();
        const largeur = document.documentElement.clientWidth;
        for (const b of liste.querySelectorAll<HTMLElement>(`[data-testid="btn-actions-ligne-${id}"]`)) {
          const r = b.getBoundingClientRect();
          if (r.width === 0 || r.left < Math.max(0, rb.left) - TOLERANCE || r.right > Math.min(largeur, rb.right) + TOLERANCE) {
            menus.push(b.getAttribute('aria-label') ?? '⋮');
          }
        }
        const taille = (el: Element, nom: string) => {
          const r = el.getBoundingClientRect();
          if (r.width < 44 - TOLERANCE || r.height < 44 - TOLERANCE) cibles.push(`${nom} ${Math.round(r.width)}×${Math.round(r.height)}`);
        };
        for (const c of liste.querySelectorAll<HTMLInputElement>('input[type="checkbox"]')) {
          taille(c.closest('label') ?? c, c.getAttribute('aria-label') ?? 'case');
        }
        for (const t of liste.querySelectorAll('thead button')) taille(t, t.textContent ?? '');
        for (const b of liste.querySelectorAll(`[data-testid="btn-actions-ligne-${id}"]`)) taille(b, '⋮');
      }
      return { motsCoupes, badges, references, menus, cibles };
    },
    [moduleId, telephone] as const,
  );
}
