// What a user can read where it is: words broken inside a button or a link ("Ferm/er"), each word
// drawn over more than one line (words split at spaces and hyphens, where a break is allowed); and
// whether an element lies in the part of the window that the sticky bars leave free.
import type { Page } from 'playwright-core';

/** The broken words of the visible buttons and links inside `portee`, as "word (control text)". */
export function motsCoupesDesBoutons(page: Page, portee = 'body'): Promise<string[]> {
  return page.evaluate((dans) => {
    const cadre = document.querySelector(dans) ?? document.body;
    const coupes: string[] = [];
    for (const controle of cadre.querySelectorAll<HTMLElement>('button, a, [role="button"]')) {
      const r = controle.getBoundingClientRect();
      if (r.width === 0 || r.height === 0) continue;
      const parcours = document.createTreeWalker(controle, NodeFilter.SHOW_TEXT);
      for (let n = parcours.nextNode(); n; n = parcours.nextNode()) {
        for (const m of (n.textContent ?? '').matchAll(/[^\s\-]+/g)) {
          const mot = document.createRange();
          mot.setStart(n, m.index);
          mot.setEnd(n, m.index + m[0].length);
          const lignes = new Set([...mot.getClientRects()].filter((x) => x.width > 0).map((x) => Math.round(x.top)));
          if (lignes.size > 1) coupes.push(`${m[0]} (${(controle.textContent ?? '').trim().slice(0, 40)})`);
        }
      }
    }
    return coupes;
  }, portee);
}

/** Whether the element lies wholly inside what the window shows between the sticky header and the phone's bottom bar. */
export function estDansLaFenetre(page: Page, selecteur: string): Promise<boolean> {
  return page.evaluate((sel) => {
    const el = document.querySelector(sel);
    if (!el) return false;
    const r = el.getBoundingClientRect();
    const haut = Math.max(
      0,
      ...[...document.querySelectorAll('.quorix-entete, .quorix-barre-contextuelle')]
        .map((b) => b.getBoundingClientRect())
        .filter((b) => b.height > 0)
        .map((b) => b.bottom),
    );
    const barreBas = [...document.querySelectorAll('.quorix-barre-bas')].map((b) => b.getBoundingClientRect()).find((b) => b.height > 0);
    const bas = barreBas ? barreBas.top : window.innerHeight;
    return r.height > 0 && r.top >= haut - 0.5 && r.bottom <= bas + 0.5;
  }, selecteur);
}
