// The module workspace with 10,000 records in Chromium: the list draws only the rows near the
// viewport, while search, sort, "select all" and delete act on the whole visible list; the list
// position comes back to the same row; the keyboard reaches rows that were not drawn; a resize
// to phone width keeps the place and the selection; records with missing or wrongly typed
// fields still draw, sort and filter; axe finds no serious fault at either width.
import { afterEach, describe, expect, it } from 'vitest';
import { createRequire } from 'node:module';
import type { BrowserContext, Page } from 'playwright-core';
import { estDansLaFenetre } from '../../support/lisibilite.test-util';
import { utiliserBanc } from '../../support/banc.test-util';

const NOMBRE = 10_000;
/** The machine is shared: give slow renders time before a poll gives up. */
const POLL = { timeout: 30_000 };
/** Far fewer rows than records are in the document at any time. */
const LIGNES_DESSINEES_MAX = 200;

let session: { contexte: BrowserContext; page: Page; erreurs: string[] } | undefined;

const banc = utiliserBanc({ harnais: 'tests/browser/records/espace/harnais' });
afterEach(async () => {
  const s = session;
  session = undefined;
  if (!s) return;
  await s.contexte.close();
  expect(s.erreurs).toEqual([]);
});

/**
 * Opens the workspace on module 1 after writing `nombre` records straight into the store in one
 * transaction. Record i: number DOS-2026-iiiii, client "Client i", amount i, modified i minutes
 * after the start of 2026 (so the load order is the newest, i = nombre − 1, first).
 */
async function ouvrir(o: { largeur?: number; hauteur?: number; nombre?: number; fiches?: Record<string, unknown>[] } = {}): Promise<Page> {
  const contexte = await banc.navigateur.newContext({ locale: 'fr-FR', viewport: { width: o.largeur ?? 1280, height: o.hauteur ?? 900 } });
  const page = await contexte.newPage();
  const erreurs: string[] = [];
  page.on('pageerror', (e) => erreurs.push(e.message));
  session = { contexte, page, erreurs };
  await page.goto(banc.url);
  // The harness's dev server may reload the page once while it prepares its modules: then the
  // filling starts again (its puts are idempotent).
  for (let essai = 0; ; essai++) {
    await page.waitForSelector('body[data-pret="oui"]', { state: 'attached' });
    try {
      await remplirEtMonter(page, o.nombre ?? NOMBRE, o.fiches ?? null);
      break;
    } catch (e) {
      if (essai > 0 || !/context was destroyed/.test(String(e))) throw e;
    }
  }
  await chargee(page);
  await table(page).waitFor({ timeout: POLL.timeout });
  return page;
}

function remplirEtMonter(page: Page, nombre: number, fiches: Record<string, unknown>[] | null): Promise<void> {
  return page.evaluate(
    async ({ nombre, fiches }) => {
      const h = window.harnais;
      const statuts = ['Brief reçu / Devis', 'Création en cours', 'En diffusion / Terrain', 'Livrée & Soldée'];
      const liste: Record<string, unknown>[] = fiches ?? [];
      for (let i = 0; i < nombre; i++) {
        const quand = new Date(Date.UTC(2026, 0, 1) + i * 60_000).toISOString();
        liste.push({
          id: `f-${String(i).padStart(5, '0')}`,
          op_uuid: `op-${i}`,
          numero_dossier: `DOS-2026-${String(i).padStart(5, '0')}`,
          // One date for all: the default sort (date, newest first) keeps the load order.
          date_commande: '01/12/2026',
          nom_client: `Client ${i}`,
          intitule_campagne: `Campagne ${i}`,
          quantite: 1,
          prix_unitaire: i,
          montant_total: i,
          montant_verse: 0,
          reste_a_payer: i,
          statut: statuts[i % statuts.length],
          version_enregistrement: 1,
          cree_le: quand,
          modifie_le: quand,
          est_exemple: false,
          est_formation: false,
        });
      }
      await h.db.mettreEntrees('campagnes_comm', liste);
      h.monter({ module: 'module1' });
    },
    { nombre, fiches },
  );
}

async function chargee(page: Page, module = 'module1') {
  await page.getByTestId('module-' + module).waitFor();
  await page.getByText('Chargement des données locales...').waitFor({ state: 'detached', timeout: POLL.timeout });
}

const table = (page: Page) => page.getByTestId('liste-module1');
const compte = (page: Page) => page.locator('.quorix-espace-compte').innerText();
const dessinees = (page: Page) => table(page).locator('[data-id]').count();

/** The first drawn row whose bottom is below the viewport top, with its top in the viewport. */
function premiereVisible(page: Page): Promise<{ id: string; top: number } | null> {
  return page.evaluate(() => {
    for (const el of document.querySelectorAll<HTMLElement>('[data-testid="liste-module1"] [data-id]')) {
      const r = el.getBoundingClientRect();
      if (r.bottom > 0.5) return { id: el.dataset.id!, top: Math.round(r.top) };
    }
    return null;
  });
}

/** Scrolls like a user: the list learns the position from the scroll event, a frame later. */
async function defilerVers(page: Page, haut: number): Promise<void> {
  await page.evaluate(
    (y) =>
      new Promise<void>((ok) => {
        window.addEventListener('scroll', () => requestAnimationFrame(() => ok()), { once: true });
        window.scrollTo(0, y);
      }),
    haut,
  );
}

/** The focused element's row: its place in the list (1 = header) and record id. */
function ligneFocus(page: Page): Promise<{ rang: number; id: string; dansLaVue: boolean } | null> {
  return page.evaluate(() => {
    const ligne = document.activeElement?.closest<HTMLElement>('[aria-rowindex]');
    if (!ligne) return null;
    const r = ligne.getBoundingClientRect();
    return { rang: Number(ligne.getAttribute('aria-rowindex')), id: ligne.dataset.id ?? '', dansLaVue: r.top >= 0 && r.bottom <= window.innerHeight };
  });
}

// Filling and loading 10,000 records takes a while on a shared machine.
describe('a list of 10,000 records', { timeout: 240_000 }, () => {
  it('draws a window of rows but searches, sorts, selects and deletes over the whole visible list', async () => {
    const page = await ouvrir();
    expect(await compte(page)).toBe('10000 éléments');
    expect(await table(page).getAttribute('aria-rowcount')).toBe('10001');
    const n = await dessinees(page);
    expect(n).toBeGreaterThan(5);
    expect(n).toBeLessThan(LIGNES_DESSINEES_MAX);
    // Every drawn row carries its place and its test ids; the page is as tall as the whole list.
    const rangs = await table(page).locator('[data-id]').evaluateAll((els) => els.map((e) => Number(e.getAttribute('aria-rowindex'))));
    expect(rangs).toEqual(Array.from({ length: n }, (_, i) => i + 2));
    expect(await table(page).getByTestId('modifier-ligne-module1').count()).toBe(n);
    expect(await page.evaluate(() => document.documentElement.scrollHeight)).toBeGreaterThan(NOMBRE * 30);

    // Sorting by number ascending brings the oldest record first, descending the newest.
    const numero = table(page).getByRole('button', { name: /^N° devis \/ dossier/ });
    await numero.click();
    await expect.poll(() => table(page).locator('[data-id]').first().getAttribute('data-id'), POLL).toBe('f-00000');
    await numero.click();
    await expect.poll(() => table(page).locator('[data-id]').first().getAttribute('data-id'), POLL).toBe('f-09999');

    // "client 7" matches clients 7, 70–79, 700–799 and 7000–7999: 1,111 records.
    await page.getByTestId('recherche-module1').fill('client 7');
    await expect.poll(() => compte(page), POLL).toBe('1111 éléments');
    expect(await table(page).getAttribute('aria-rowcount')).toBe('1112');
    expect(await dessinees(page)).toBeLessThan(LIGNES_DESSINEES_MAX);
    await table(page).getByRole('checkbox', { name: 'Tout sélectionner' }).check();
    await page.getByRole('button', { name: 'Supprimer (1111)' }).click();
    await page.getByTestId('confirmer-suppression').click();
    await expect.poll(() => page.getByTestId('message-info-module').innerText(), POLL).toContain('1111 élément(s) supprimé(s) définitivement.');
    const restantes = await page.evaluate(() => window.harnais.db.lireFiches('campagnes_comm'));
    expect(restantes).toHaveLength(NOMBRE - 1111);
    expect(restantes.some((f) => /^Client 7/.test(String(f.nom_client)))).toBe(false);
    await page.getByTestId('recherche-module1').fill('');
    await expect.poll(() => compte(page), POLL).toBe('8889 éléments');
  });

  it('comes back to the same first row after another module, and after the record sheet', async () => {
    const page = await ouvrir({ hauteur: 700 });
    await defilerVers(page, 150_000);
    await expect.poll(async () => (await premiereVisible(page))?.id ?? '', POLL).toMatch(/^f-/);
    const avant = (await premiereVisible(page))!;
    const haut = await page.evaluate(() => window.scrollY);

    await page.evaluate(() => window.harnais.changer({ module: 'module2' }));
    await chargee(page, 'module2');
    await page.evaluate(() => window.scrollTo(0, 0));
    await page.evaluate(() => window.harnais.changer({ module: 'module1' }));
    await chargee(page);
    await expect.poll(() => page.evaluate(() => window.scrollY), POLL).toBe(haut);
    await expect.poll(() => premiereVisible(page), POLL).toEqual(avant);

    // A row in the middle of the viewport: clicking it does not scroll the page.
    const milieu = await page.evaluate(() => document.elementFromPoint(640, 350)?.closest<HTMLElement>('[data-id]')?.dataset.id);
    await table(page).locator(`[data-id="${milieu}"]`).getByRole('button', { name: 'Ouvrir' }).click();
    await page.getByTestId('fiche-module1').waitFor();
    await page.getByRole('button', { name: 'Retour à la liste' }).click();
    await expect.poll(() => page.evaluate(() => window.scrollY), POLL).toBe(haut);
    await expect.poll(() => premiereVisible(page), POLL).toEqual(avant);
  });

  it('keeps the list and its place while it reloads after a deletion, its report in view', async () => {
    const page = await ouvrir({ hauteur: 700 });
    await defilerVers(page, 120_000);
    await expect.poll(async () => (await premiereVisible(page))?.id ?? '', POLL).toMatch(/^f-/);
    const haut = await page.evaluate(() => window.scrollY);
    const milieu = await page.evaluate(() => document.elementFromPoint(640, 350)?.closest<HTMLElement>('[data-id]')?.dataset.id);
    await table(page).locator(`[data-id="${milieu}"]`).getByRole('checkbox').check();
    // The selection bar sits above the list: reaching it scrolls up; the user comes back down
    // with the dialog open, then confirms.
    await page.getByRole('button', { name: 'Supprimer (1)' }).click();
    await defilerVers(page, haut);
    await page.getByTestId('confirmer-suppression').click();
    await expect.poll(() => compte(page), POLL).toBe(`${NOMBRE - 1} éléments`);
    expect(await table(page).locator(`[data-id="${milieu}"]`).count()).toBe(0);
    expect(Math.abs((await page.evaluate(() => window.scrollY)) - haut)).toBeLessThan(100);
    expect(await dessinees(page)).toBeGreaterThan(5);
    // The report is in view down there, the bar stuck under the header, not scrolled up to.
    expect(await page.getByTestId('message-info-module').innerText()).toContain('1 élément(s) supprimé(s) définitivement.');
    expect(await estDansLaFenetre(page, '[data-testid="message-info-module"]')).toBe(true);
  });

  it('moves the focus with the keyboard through rows that were not drawn', async () => {
    const page = await ouvrir();
    const premiere = table(page).locator('[data-id]').first().getByRole('checkbox');
    await premiere.focus();
    await page.keyboard.press('End');
    await expect.poll(() => ligneFocus(page), POLL).toEqual({ rang: NOMBRE + 1, id: 'f-00000', dansLaVue: true });
    await page.keyboard.press('ArrowUp');
    await expect.poll(() => ligneFocus(page), POLL).toEqual({ rang: NOMBRE, id: 'f-00001', dansLaVue: true });
    // Space ticks the focused row: the keyboard acts on the row it reached.
    await page.keyboard.press('Space');
    await expect(page.getByRole('button', { name: 'Supprimer (1)' }).count()).resolves.toBe(1);

    await page.keyboard.press('Home');
    await expect.poll(() => ligneFocus(page), POLL).toEqual({ rang: 2, id: 'f-09999', dansLaVue: true });
    // Down, row after row, well past the rows first drawn; Tab and the buttons of the row follow.
    const dessineesAuDepart = await dessinees(page);
    for (let i = 0; i < dessineesAuDepart + 20; i++) await page.keyboard.press('ArrowDown');
    const arrivee = dessineesAuDepart + 20 + 2;
    await expect.poll(() => ligneFocus(page), POLL).toEqual({ rang: arrivee, id: `f-${String(NOMBRE - 1 - (arrivee - 2)).padStart(5, '0')}`, dansLaVue: true });
    await page.keyboard.press('Tab');
    expect(await page.evaluate(() => document.activeElement?.textContent)).toBe('Ouvrir');
    await page.keyboard.press('PageDown');
    const page2 = (await ligneFocus(page))!;
    expect(page2.rang).toBeGreaterThan(arrivee);
    expect(page2.dansLaVue).toBe(true);
    expect(await page.evaluate(() => document.activeElement?.textContent)).toBe('Ouvrir');
    expect(await dessinees(page)).toBeLessThan(LIGNES_DESSINEES_MAX);

    // The focused row stays in the document while the page scrolls far away.
    await defilerVers(page, 0);
    await expect.poll(() => page.evaluate(() => document.activeElement?.textContent), POLL).toBe('Ouvrir');
    await page.keyboard.press('ArrowDown');
    await expect.poll(async () => (await ligneFocus(page))?.rang, POLL).toBe(page2.rang + 1);
  });

  it('keeps the place and the selection when the window narrows to phone width', async () => {
    const page = await ouvrir();
    await defilerVers(page, 100_000);
    await expect.poll(async () => (await premiereVisible(page))?.id ?? '', POLL).toMatch(/^f-/);
    const avant = (await premiereVisible(page))!;
    // The row below the top one is ticked: its box is wholly in view, so ticking scrolls nothing
    // (a box half under the top edge would be scrolled into view first, moving the user's place).
    const cochee = (await table(page).locator(`[data-id="${avant.id}"] + [data-id]`).getAttribute('data-id'))!;
    await table(page).locator(`[data-id="${cochee}"]`).getByRole('checkbox').check();
    await page.setViewportSize({ width: 390, height: 800 });
    await page.getByTestId('btn-outils-mobile').waitFor();
    expect(await page.getByRole('button', { name: 'Supprimer (1)' }).count()).toBe(1);
    await expect.poll(async () => (await premiereVisible(page))?.id, POLL).toBe(avant.id);
    expect(await table(page).locator(`[data-id="${cochee}"]`).getByRole('checkbox').isChecked()).toBe(true);
    expect(await table(page).getAttribute('aria-rowcount')).toBe(String(NOMBRE + 2));
    expect(await page.getByTestId('ligne-totaux-module1').innerText()).toContain(`Total (${NOMBRE})`);
  });

  it.each([
    ['wide', 1280],
    ['phone', 390],
  ])('passes the axe rules, scrolled into the middle of the list (%s)', async (_, largeur) => {
    const page = await ouvrir({ largeur, hauteur: 800 });
    await defilerVers(page, 60_000);
    await page.addScriptTag({ path: createRequire(import.meta.url).resolve('axe-core/axe.min.js') });
    const fautes = await page.evaluate(async () => {
      const axe = (window as unknown as { axe: { run: (c: unknown) => Promise<{ violations: { id: string; impact: string; nodes: { target: string[] }[] }[] }> } }).axe;
      const r = await axe.run({ include: [['[data-testid^="module-"]']] });
      return r.violations.filter((v) => v.impact === 'serious' || v.impact === 'critical').map((v) => `${v.id} ${v.nodes.map((x) => x.target.join(' ')).join(', ')}`);
    });
    expect(fautes).toEqual([]);
  });
});

describe('records with missing or wrongly typed fields', () => {
  const abimees: Record<string, unknown>[] = [
    { id: 'x-1', modifie_le: '2026-12-01T00:00:00.000Z' },
    { id: 'x-2', numero_dossier: 42, nom_client: null, montant_total: 'beaucoup', date_commande: 20261201, statut: { texte: 'bizarre' }, modifie_le: 7 },
    { id: 'x-3', numero_dossier: ['A', 'B'], nom_client: true, montant_total: -5, date_commande: '31/12/2026', statut: 'Création en cours' },
    { id: 'x-4', numero_dossier: 'DOS-X', nom_client: 'Étoile', montant_total: 1e6, date_commande: 'hier', statut: 'Création en cours', est_exemple: 'oui' },
  ];

  it('still draws, sorts and filters them, at both widths', async () => {
    const page = await ouvrir({ nombre: 0, fiches: abimees });
    await expect.poll(() => dessinees(page), POLL).toBe(4);
    for (const titre of [/^N° devis/, /^Date commande/, /^Client/, /^Prestation/, /^Total facture/, /^Solde/]) {
      const bouton = table(page).getByRole('button', { name: titre });
      await bouton.click();
      await bouton.click();
      expect(await dessinees(page)).toBe(4);
    }
    await page.getByTestId('filtre-module1').selectOption('Création en cours');
    await expect.poll(() => table(page).locator('[data-id]').evaluateAll((els) => els.map((e) => e.getAttribute('data-id')).sort()), POLL).toEqual(['x-3', 'x-4']);
    await page.getByTestId('filtre-module1').selectOption('TOUS');
    await page.getByTestId('recherche-module1').fill('etoile');
    await expect.poll(() => dessinees(page), POLL).toBe(1);
    await page.getByTestId('recherche-module1').fill('');
    await page.setViewportSize({ width: 390, height: 800 });
    await page.getByTestId('btn-outils-mobile').waitFor();
    await expect.poll(() => dessinees(page), POLL).toBe(4);
    expect(await page.getByTestId('ligne-totaux-module1').innerText()).toContain('Total (4)');
  });
});
