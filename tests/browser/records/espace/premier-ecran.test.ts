// A large module's first rows come before the rest: on a first opening (picked from the whole
// read before everything is sorted), on the next opening (from the kept first screenful) and after
// the records changed elsewhere (the kept one no longer holds). In each case the first rows drawn
// are those of the whole list, the table says it is busy until the rest is there, and afterwards
// the list sorts and searches over every record with no row drawn twice or missing.
import { afterEach, describe, expect, it } from 'vitest';
import type { BrowserContext, Page } from 'playwright-core';
import { utiliserBanc } from '../../support/banc.test-util';

const NOMBRE = 3_000;
const POLL = { timeout: 30_000 };

const banc = utiliserBanc({ harnais: 'tests/browser/records/espace/harnais' });
let session: { contexte: BrowserContext; erreurs: string[] } | undefined;
afterEach(async () => {
  const s = session;
  session = undefined;
  if (!s) return;
  await s.contexte.close();
  expect(s.erreurs).toEqual([]);
});

/** What the table showed the first time it drew rows. */
interface PremierEtat {
  ids: string[];
  occupe: boolean;
  compte: string;
}

/**
 * Mounts module 1 (writing `nombre` records first, when given), noting the first drawn state
 * before anything else can replace it: a mutation observer runs before the next paint.
 * Record i: client "Client i", order date day (i × 7 mod 28) + 1 of December 2026, so the default
 * order (date, newest first) is not the store's nor the modification order; ties on the date
 * go to the most recently modified (i minutes after the start of 2026).
 */
async function monter(page: Page, nombre?: number): Promise<PremierEtat> {
  await page.waitForSelector('body[data-pret="oui"]', { state: 'attached' });
  await page.evaluate(async (n) => {
    const h = window.harnais;
    if (n !== null) {
      await h.db.supprimerBase();
      const liste: Record<string, unknown>[] = [];
      for (let i = 0; i < n; i++) {
        const quand = new Date(Date.UTC(2026, 0, 1) + i * 60_000).toISOString();
        liste.push({
          id: `f-${String(i).padStart(5, '0')}`,
          numero_dossier: `DOS-2026-${String(i).padStart(5, '0')}`,
          date_commande: `${String(((i * 7) % 28) + 1).padStart(2, '0')}/12/2026`,
          nom_client: `Client ${i}`,
          montant_total: i,
          statut: 'Création en cours',
          version_enregistrement: 1,
          cree_le: quand,
          modifie_le: quand,
          est_exemple: false,
          est_formation: false,
        });
      }
      await h.db.mettreEntrees('campagnes_comm', liste);
    }
    const w = window as unknown as { premierEtat?: PremierEtat };
    w.premierEtat = undefined;
    const observateur = new MutationObserver(() => {
      const t = document.querySelector('[data-testid="liste-module1"]');
      if (w.premierEtat || !t?.querySelector('[data-id]')) return;
      w.premierEtat = {
        ids: [...t.querySelectorAll<HTMLElement>('[data-id]')].map((e) => e.dataset.id!),
        occupe: t.getAttribute('aria-busy') === 'true',
        compte: document.querySelector('.quorix-espace-compte')?.textContent ?? '',
      };
      observateur.disconnect();
    });
    observateur.observe(document.body, { subtree: true, childList: true, attributes: true });
    h.monter({ module: 'module1' });
  }, nombre ?? null);
  await page.waitForFunction(() => (window as unknown as { premierEtat?: PremierEtat }).premierEtat !== undefined, undefined, POLL);
  return page.evaluate(() => (window as unknown as { premierEtat: PremierEtat }).premierEtat);
}

const table = (page: Page) => page.getByTestId('liste-module1');
const dessinees = (page: Page) => table(page).locator('[data-id]').evaluateAll((els) => els.map((e) => e.getAttribute('data-id')!));

/** The ids of the whole list in its default order, as the store holds it now. */
function ordreAttendu(page: Page): Promise<string[]> {
  return page.evaluate(async () => {
    const fiches = (await window.harnais.db.lireFiches('campagnes_comm')) as Record<string, string>[];
    const cle = (f: Record<string, string>) => f.date_commande!.split('/').reverse().join('-');
    return fiches
      .sort((a, b) => (cle(a) < cle(b) ? 1 : cle(a) > cle(b) ? -1 : a.modifie_le! < b.modifie_le! ? 1 : a.modifie_le! > b.modifie_le! ? -1 : 0))
      .map((f) => f.id!);
  });
}

/** The first rows drawn were the whole list's, the table was busy; then the whole list is there. */
async function verifierOuverture(page: Page, premier: PremierEtat, nombre: number): Promise<void> {
  const attendu = await ordreAttendu(page);
  expect(premier.occupe).toBe(true);
  expect(premier.compte).toBe(`${nombre} éléments`);
  expect(premier.ids.length).toBeGreaterThan(5);
  expect(premier.ids).toEqual(attendu.slice(0, premier.ids.length));
  await expect.poll(() => table(page).getAttribute('aria-busy'), POLL).toBeNull();
  expect(await table(page).getAttribute('aria-rowcount')).toBe(String(nombre + 1));
  const ids = await dessinees(page);
  expect(new Set(ids).size).toBe(ids.length);
  expect(ids).toEqual(attendu.slice(0, ids.length));
}

/** After the rest arrived, sorting and searching act on every record. */
async function verifierListeEntiere(page: Page, nombre: number): Promise<void> {
  const client = table(page).getByRole('button', { name: /^Client/ });
  await client.click();
  await expect.poll(async () => (await dessinees(page))[0], POLL).toBe('f-00000');
  await client.click();
  await expect.poll(async () => (await dessinees(page))[0], POLL).toBe('f-00999');
  const ids = await dessinees(page);
  expect(new Set(ids).size).toBe(ids.length);
  await page.getByTestId('recherche-module1').fill('DOS-2026-01234');
  await expect.poll(() => dessinees(page), POLL).toEqual(['f-01234']);
  await page.getByTestId('recherche-module1').fill('');
  await expect.poll(() => page.locator('.quorix-espace-compte').innerText(), POLL).toBe(`${nombre} éléments`);
}

describe('a large module opening', { timeout: 180_000 }, () => {
  it('shows the first rows of the whole list first, then every record, at each kind of opening', async () => {
    const contexte = await banc.navigateur.newContext({ locale: 'fr-FR', viewport: { width: 1280, height: 900 } });
    const page = await contexte.newPage();
    const erreurs: string[] = [];
    page.on('pageerror', (e) => erreurs.push(e.message));
    session = { contexte, erreurs };
    await page.goto(banc.url);

    // First opening: nothing kept yet.
    await verifierOuverture(page, await monter(page, NOMBRE), NOMBRE);
    await verifierListeEntiere(page, NOMBRE);

    // Next opening after a reload (the list memory is per page): from the kept first screenful.
    await page.reload();
    await verifierOuverture(page, await monter(page), NOMBRE);

    // Records changed outside the workspace: one new with the newest date, one of the first rows
    // deleted. The kept first screenful no longer holds; neither is missed.
    const premiere = (await ordreAttendu(page))[0]!;
    await page.evaluate(async (id) => {
      const { db } = window.harnais;
      await db.mettreEntrees('campagnes_comm', [
        { id: 'nouvelle', numero_dossier: 'DOS-NEUF', date_commande: '31/12/2026', nom_client: 'Client 0 bis', montant_total: 1, statut: 'Création en cours', modifie_le: '2027-01-01T00:00:00.000Z', est_exemple: false, est_formation: false },
      ]);
      await db.supprimerFiches('campagnes_comm', [id], 'proprietaire');
    }, premiere);
    await page.reload();
    const apres = await monter(page);
    expect(apres.ids[0]).toBe('nouvelle');
    expect(apres.ids).not.toContain(premiere);
    await verifierOuverture(page, apres, NOMBRE);
    await verifierListeEntiere(page, NOMBRE);
  });
});
