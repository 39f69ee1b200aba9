// Helpers of the browser tests on the built interface (and of benchmarks): a fresh page, the
// owner initialisation through the wizard, accounts written straight into IndexedDB, and the
// accessibility check.
import { pbkdf2Sync } from 'node:crypto';
import { resolve } from 'node:path';
import type { Browser, BrowserContext, Page } from 'playwright-core';
import { expect } from 'vitest';

export const NOM_BASE = 'quorix_com_quorix_reclamia';
export const PIN_PROPRIETAIRE = '482913';

/** The same credential hash as the interface's, computed independently by Node. */
export function hacherPin(pin: string, selHex: string): string {
  return pbkdf2Sync(pin, Buffer.from(selHex, 'hex'), 600_000, 32, 'sha256').toString('hex');
}

export async function nouvellePage(navigateur: Browser, url: string, largeur: number, hauteur = 800): Promise<{ contexte: BrowserContext; page: Page }> {
  const contexte = await navigateur.newContext({ viewport: { width: largeur, height: hauteur } });
  const page = await contexte.newPage();
  await page.goto(url);
  return { contexte, page };
}

/** Creates the owner from step 1 of the wizard and waits for the dashboard. */
export async function initialiser(page: Page, identifiant = 'proprietaire', pin = PIN_PROPRIETAIRE): Promise<void> {
  await page.getByTestId('champ-identifiant').fill(identifiant);
  await page.getByTestId('champ-pin').fill(pin);
  await page.getByTestId('bouton-creer-proprietaire').click();
  await page.getByTestId('accueil').waitFor();
}

/** Locks the session and signs in again as `identifiant`, then waits for the dashboard. */
/**
 * Runs `travail` on a page of the built interface with the simulated host installed, signed in as
 * the owner, in a context of its own; the page must raise no script error.
 */
export async function avecPageInitialisee(
  banc: { navigateur: Browser; url: string },
  hote: { installer(contexte: BrowserContext): Promise<void> },
  travail: (page: Page) => Promise<void>,
  { largeur = 1280, hauteur = 900, tactile = false } = {},
): Promise<void> {
  const contexte = await banc.navigateur.newContext({ viewport: { width: largeur, height: hauteur }, hasTouch: tactile, isMobile: tactile });
  await hote.installer(contexte);
  const page = await contexte.newPage();
  const erreurs: string[] = [];
  page.on('pageerror', (e) => erreurs.push(e.message));
  try {
    await page.goto(banc.url);
    await initialiser(page);
    await travail(page);
    expect(erreurs).toEqual([]);
  } finally {
    await contexte.close();
  }
}

export async function seReconnecter(page: Page, identifiant: string, pin: string): Promise<void> {
  await page.getByTestId('bouton-verrouiller').click();
  // The sign-in screen lists the accounts once it has read them again: until then the field is a text input.
  const liste = page.locator('select[data-testid="login-identifiant"]');
  await liste.locator(`option[value="${identifiant}"]`).waitFor({ state: 'attached' });
  await liste.selectOption(identifiant);
  await page.getByTestId('login-pin').fill(pin);
  await page.getByTestId('bouton-deverrouiller').click();
  await page.getByTestId('accueil').waitFor();
}

export interface CompteInjecte {
  identifiant: string;
  role: string;
  actif: boolean;
  pin: string;
  nom_complet?: string;
}

/** Adds accounts to the `comptes` store, as the team screen would have created them. */
export async function ajouterComptes(page: Page, comptes: CompteInjecte[]): Promise<void> {
  const enregistrements = comptes.map((c, i) => {
    const sel = (i + 1).toString(16).padStart(2, '0').repeat(16);
    return {
      id: `00000000-0000-4000-8000-${String(i + 1).padStart(12, '0')}`,
      identifiant: c.identifiant,
      nom_affiche: c.identifiant,
      nom_complet: c.nom_complet ?? c.identifiant,
      role: c.role,
      sel_hex: sel,
      pin_hash_hex: hacherPin(c.pin, sel),
      actif: c.actif,
      cree_le: '2026-01-01T00:00:00.000Z',
    };
  });
  await page.evaluate(
    ([nom, liste]) =>
      new Promise<void>((ok, ko) => {
        const req = indexedDB.open(nom as string);
        req.onerror = () => ko(req.error);
        req.onsuccess = () => {
          const tx = req.result.transaction('comptes', 'readwrite');
          for (const c of liste as object[]) tx.objectStore('comptes').put(c);
          tx.oncomplete = () => {
            req.result.close();
            ok();
          };
          tx.onerror = () => ko(tx.error);
        };
      }),
    [NOM_BASE, enregistrements] as const,
  );
}

/** Every entry of a store, read in the page. */
export function lireStore<T = Record<string, unknown>>(page: Page, store: string): Promise<T[]> {
  return page.evaluate(
    ([nom, s]) =>
      new Promise<T[]>((ok, ko) => {
        const req = indexedDB.open(nom);
        req.onerror = () => ko(req.error);
        req.onsuccess = () => {
          const r = req.result.transaction(s, 'readonly').objectStore(s).getAll();
          r.onsuccess = () => {
            req.result.close();
            ok(r.result as T[]);
          };
          r.onerror = () => ko(r.error);
        };
      }),
    [NOM_BASE, store] as const,
  );
}

/** Runs axe-core and fails on serious or critical violations (listed by rule and target). */
export async function verifierAccessibilite(page: Page): Promise<void> {
  await page.addScriptTag({ path: resolve('node_modules/axe-core/axe.min.js') });
  const violations = await page.evaluate(async () => {
    const axe = (window as unknown as { axe: { run: (c: Document, o: object) => Promise<{ violations: { id: string; impact: string; nodes: { target: string[] }[] }[] }> } }).axe;
    const r = await axe.run(document, { resultTypes: ['violations'] });
    return r.violations.map((v) => ({ id: v.id, impact: v.impact, cibles: v.nodes.map((n) => n.target.join(' ')) }));
  });
  expect(violations.filter((v) => v.impact === 'serious' || v.impact === 'critical')).toEqual([]);
}

/** The computed display of an element found by test id ("none" when absent). */
export async function affichageDe(page: Page, testid: string): Promise<string> {
  const el = page.getByTestId(testid);
  if ((await el.count()) === 0) return 'absent';
  return el.first().evaluate((e) => getComputedStyle(e).display);
}
