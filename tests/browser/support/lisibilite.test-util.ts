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

/**
 * Drop-down lists that would cut an option: "list id: option". A list drawn by the interface's
 * own box must show each option whole inside the box (it may wrap); a bare native list must be
 * at least as wide as it would draw itself to show its widest option.
 */
export function listesCoupees(page: Page, portee = 'body'): Promise<string[]> {
  return page.evaluate((dans) => {
    const cadre = document.querySelector(dans) ?? document.body;
    const coupees: string[] = [];
    for (const liste of cadre.querySelectorAll<HTMLSelectElement>('select')) {
      const r = liste.getBoundingClientRect();
      if (r.width === 0 || r.height === 0) continue;
      const nom = liste.id || liste.dataset.testid || liste.getAttribute('aria-label') || 'liste';
      const boite = liste.parentElement?.classList.contains('quorix-liste') ? liste.parentElement : null;
      if (boite) {
        const valeur = boite.querySelector<HTMLElement>('.quorix-liste-valeur')!;
        // The shown text is changed in its own text node and put back, so the page's view keeps its node.
        const texte = valeur.firstChild instanceof Text ? valeur.firstChild : valeur.appendChild(document.createTextNode(''));
        const avant = texte.data;
        for (const option of liste.options) {
          texte.data = option.text;
          const rb = boite.getBoundingClientRect();
          const rv = valeur.getBoundingClientRect();
          const dedans = rv.left >= rb.left - 0.5 && rv.right <= rb.right + 0.5 && rv.top >= rb.top - 0.5 && rv.bottom <= rb.bottom + 0.5;
          if (!dedans || valeur.scrollWidth > valeur.clientWidth + 0.5) coupees.push(`${nom}: ${option.text}`);
        }
        texte.data = avant;
      } else {
        // Drawn on its own, shrink-wrapped: the width the list needs for its widest option.
        const style = liste.getAttribute('style');
        for (const [p, v] of [['position', 'absolute'], ['width', 'auto'], ['min-width', '0'], ['max-width', 'none']]) liste.style.setProperty(p!, v!, 'important');
        const besoin = liste.getBoundingClientRect().width;
        if (style === null) liste.removeAttribute('style');
        else liste.setAttribute('style', style);
        if (besoin > r.width + 0.5) coupees.push(`${nom}: ${Math.round(r.width)} px pour ${Math.round(besoin)} px`);
      }
    }
    return coupees;
  }, portee);
}
