// Module workspace figures in headless Chromium with its real IndexedDB: with N records in one
// module (100 to 10,000), the time from mounting the workspace to its first screenful of rows
// painted (openings after the records changed, which read the whole store, and the openings
// after them, which start from the kept first screenful), and to the whole list in place;
// from a keystroke in the search field to the painted updated list, and from a click on a column
// title to the painted sorted list; then the JS heap (after a garbage collection) and the number
// of DOM elements once the list is shown. Prints medians and worst cases; never fails on a target.
// Usage: node bench/lancer.mjs bench/espace/liste.ts
import { mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import type { Page } from 'playwright-core';
import { build } from 'vite';
import { avecBanc, mediane, ouvrirHarnais } from '../banc';

const HARNAIS = 'tests/browser/records/espace/harnais';

const RENDUS = 5;
const FRAPPES = 20;
const TRIS = 10;
/** Column titles clicked in turn (each click sorts by another column or flips the direction). */
const COLONNES_TRI = [/^N° devis/, /^Client/, /^Total facture/, /^Date commande/];
/** Typed then erased: each key narrows or widens the list. */
const SEQUENCE = ['p', 'h', 'a', 'r', 'm', 'Backspace', 'Backspace', 'Backspace', 'Backspace', 'Backspace'];

const ms = (v: number) => `${v.toFixed(0)} ms`;
const mo = (octets: number) => `${(octets / 1048576).toFixed(1)} Mo`;
const resume = (valeurs: number[]) => `${ms(mediane(valeurs))} (médiane de ${valeurs.length}, pire ${ms(Math.max(...valeurs))})`;

async function remplir(page: Page, nombre: number): Promise<void> {
  await page.evaluate(async (n) => {
    const { db } = window.harnais;
    await db.supprimerBase();
    const clients = ['Pharmacie du Centre', 'Boulangerie Le Palmier', 'École Saint-Exupéry', 'Garage Moderne', 'Clinique Sourire', 'Supermarché Étoile', 'Hôtel Océan', 'Restaurant Mami Wata'];
    const statuts = ['Brief reçu / Devis', 'Création en cours', 'En diffusion / Terrain', 'Livrée & Soldée'];
    const fiches = [];
    for (let i = 0; i < n; i++) {
      const jour = String((i % 28) + 1).padStart(2, '0');
      const mois = String((i % 12) + 1).padStart(2, '0');
      const quantite = (i % 5) + 1;
      const prix = 10000 + (i % 40) * 2500;
      fiches.push({
        id: `f-${i}`,
        op_uuid: `op-${i}`,
        numero_dossier: `DOS-2026-${String(i).padStart(4, '0')}`,
        date_commande: `${jour}/${mois}/2026`,
        date_livraison: `${jour}/${mois}/2026`,
        nom_client: `${clients[i % clients.length]} ${i}`,
        type_prestation: 'Conception graphique & Identité',
        intitule_campagne: `Campagne ${i}`,
        quantite,
        prix_unitaire: prix,
        montant_total: quantite * prix,
        montant_verse: 5000,
        reste_a_payer: quantite * prix - 5000,
        mode_paiement: 'Espèces',
        statut: statuts[i % statuts.length],
        observations: '',
        version_enregistrement: 1,
        cree_le: new Date(Date.UTC(2026, 0, 1) + i * 60000).toISOString(),
        modifie_le: new Date(Date.UTC(2026, 0, 1) + i * 60000).toISOString(),
        est_exemple: false,
        est_formation: false,
      });
    }
    await db.mettreEntrees('campagnes_comm', fiches);
  }, nombre);
}

/** Writes one record again, unchanged: whatever was kept from the store's content no longer holds. */
async function reecrireUneFiche(page: Page): Promise<void> {
  await page.evaluate(async () => {
    const { db } = window.harnais;
    const fiche = await db.lireFiche('campagnes_comm', 'f-0');
    if (fiche) await db.mettreEntrees('campagnes_comm', [fiche]);
  });
}

/**
 * Mounts the workspace: the time to its first rows painted, and to the whole list in the table
 * (its row count, no longer busy) painted.
 */
async function premierRendu(page: Page, nombre: number): Promise<{ premier: number; complet: number }> {
  await page.reload();
  await page.waitForSelector('body[data-pret="oui"]', { state: 'attached' });
  return page.evaluate(async (n) => {
    const debut = performance.now();
    window.harnais.monter({ module: 'module1' });
    // Through the next frame, so style, layout and paint of the rows are counted.
    const peint = () => new Promise<number>((ok) => requestAnimationFrame(() => setTimeout(() => ok(performance.now() - debut), 0)));
    // The first rows: the frame that paints them, its style and layout done (waiting past it
    // as above would also count the whole list's work, which starts right after that paint).
    let premier: number | undefined;
    await new Promise<void>((ok) => {
      const verifier = () => {
        const table = document.querySelector('[data-testid="liste-module1"]');
        if (premier === undefined && table?.querySelector('[data-id]')) {
          void document.body.offsetHeight;
          premier = performance.now() - debut;
        }
        if (table?.getAttribute('aria-rowcount') === String(n + 1) && !table.hasAttribute('aria-busy') && table.querySelector('[data-id]')) ok();
        else requestAnimationFrame(verifier);
      };
      verifier();
    });
    const complet = await peint();
    return { premier: premier!, complet };
  }, nombre);
}

/** Keystroke to painted list, one figure per key. */
async function frappes(page: Page): Promise<{ durees: number[]; lignes: number[] }> {
  await page.evaluate(() => {
    const w = window as unknown as { durees: number[]; lignes: number[] };
    w.durees = [];
    w.lignes = [];
    document.querySelector('[data-testid="recherche-module1"]')!.addEventListener(
      'keydown',
      () => {
        const debut = performance.now();
        requestAnimationFrame(() =>
          setTimeout(() => {
            w.durees.push(performance.now() - debut);
            w.lignes.push(document.querySelector('[data-testid="liste-module1"]')?.getAttribute('aria-rowcount') ? Number(document.querySelector('[data-testid="liste-module1"]')!.getAttribute('aria-rowcount')) - 1 : 0);
          }, 0),
        );
      },
      { capture: true },
    );
  });
  await page.getByTestId('recherche-module1').focus();
  for (let i = 0; i < FRAPPES; i++) {
    await page.keyboard.press(SEQUENCE[i % SEQUENCE.length]!);
    await page.waitForFunction((n) => (window as unknown as { durees: number[] }).durees.length === n, i + 1);
  }
  return page.evaluate(() => {
    const w = window as unknown as { durees: number[]; lignes: number[] };
    return { durees: w.durees, lignes: w.lignes };
  });
}

/** Click on a column title to painted sorted list, one figure per click. */
async function tris(page: Page): Promise<number[]> {
  await page.evaluate(() => {
    const w = window as unknown as { tris: number[] };
    w.tris = [];
    document.querySelector('[data-testid="liste-module1"]')!.addEventListener(
      'click',
      () => {
        const debut = performance.now();
        requestAnimationFrame(() => setTimeout(() => w.tris.push(performance.now() - debut), 0));
      },
      { capture: true },
    );
  });
  for (let i = 0; i < TRIS; i++) {
    await page.getByTestId('liste-module1').getByRole('button', { name: COLONNES_TRI[i % COLONNES_TRI.length]! }).click();
    await page.waitForFunction((n) => (window as unknown as { tris: number[] }).tris.length === n, i + 1);
  }
  return page.evaluate(() => (window as unknown as { tris: number[] }).tris);
}

/** JS heap after a garbage collection, and the number of elements in the document. */
async function memoire(page: Page): Promise<{ tas: number; elements: number }> {
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('HeapProfiler.collectGarbage');
  const { usedSize } = await cdp.send('Runtime.getHeapUsage');
  await cdp.detach();
  return { tas: usedSize, elements: await page.evaluate(() => document.getElementsByTagName('*').length) };
}

/** The harness built as the interface ships (production mode, minified), not the dev server's modules. */
async function construireHarnais(): Promise<string> {
  const dossier = await mkdtemp(join(tmpdir(), 'quorix-bench-espace-'));
  await build({
    configFile: false,
    root: resolve(HARNAIS),
    base: './',
    logLevel: 'error',
    oxc: { jsx: { runtime: 'automatic', importSource: 'preact' } },
    build: { outDir: dossier, emptyOutDir: true },
  });
  return dossier;
}

export default async function () {
  const dossier = await construireHarnais();
  try {
    await avecBanc({ dossier }, async ({ url, navigateur }) => {
      for (const nombre of [100, 1000, 5000, 10000]) {
        const page = await navigateur.newPage({ viewport: { width: 1280, height: 900 } });
        await ouvrirHarnais(page, url);
        await remplir(page, nombre);
        // An opening after the records changed reads the whole store (one record is written again
        // before each); the next ones start from the kept first screenful.
        const ouvertures: { premier: number; complet: number }[] = [];
        for (let i = 0; i < RENDUS; i++) {
          await reecrireUneFiche(page);
          ouvertures.push(await premierRendu(page, nombre));
        }
        const rendus: { premier: number; complet: number }[] = [];
        for (let i = 0; i < RENDUS; i++) rendus.push(await premierRendu(page, nombre));
        const { tas, elements } = await memoire(page);
        const { durees, lignes } = await frappes(page);
        await page.getByTestId('recherche-module1').fill('');
        const clics = await tris(page);
        console.log(
          `${nombre} fiches : premier écran de lignes ${resume(rendus.map((r) => r.premier))}, liste entière ${resume(rendus.map((r) => r.complet))} ; ` +
            `après un changement des fiches : premier écran ${resume(ouvertures.map((r) => r.premier))}, liste entière ${resume(ouvertures.map((r) => r.complet))} ; ` +
            `frappe → liste ${resume(durees)}, lignes visibles ${Math.min(...lignes)}–${Math.max(...lignes)} ; ` +
            `tri → liste ${resume(clics)} ; tas JS après le premier rendu ${mo(tas)}, ${elements} éléments dans le document`,
        );
        await page.close();
      }
    });
  } finally {
    await rm(dossier, { recursive: true, force: true });
  }
}
