// A4 documents in headless Chromium on the built interface, playing the main device through the
// host stand-in: the lazy PDF chunk sizes (Brotli), the time to the first PDF including the
// lazy load, and a 1,000-record statement: click to saved file, and the longest task on the
// page's main thread meanwhile. The same statement is also rendered in Node with its CPU time,
// a figure that a loaded machine inflates far less than wall time. Prints medians; never fails.
// Usage: QUORIX_LAN_DEV=/work/main/build/quorix-lan-dev node bench/lancer.mjs bench/documents/pdf.ts
import { readdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { brotliCompressSync, constants } from 'node:zlib';
import type { Browser, Page } from 'playwright-core';
import type { HoteSimule } from '../../tests/browser/support/hote-simule.test-util';
import { dossierDist } from '../../tests/browser/support/serveur-statique.test-util';
import { initialiser, NOM_BASE } from '../../tests/browser/support/application.test-util';
import { module1 } from '../../ui/records/catalogue';
import { structureParDefaut } from '../../ui/records/structure/structure';
import { construireDocument } from '../../ui/documents/construction';
import { genererPdfBase64 } from '../../ui/documents/pdf/moteur';
import { avecBanc, avecHote, mediane } from '../banc';

const ESSAIS = 3;
const ko = (octets: number) => `${(octets / 1024).toFixed(1)} KB`;

const brotli = (octets: Buffer) => brotliCompressSync(octets, { params: { [constants.BROTLI_PARAM_QUALITY]: 11 } }).length;

function taillesChunks(): void {
  const dossier = join(dossierDist(), 'assets');
  for (const f of readdirSync(dossier).filter((n) => n.endsWith('.js')).sort()) {
    const octets = readFileSync(join(dossier, f));
    console.log(`chunk ${f}: ${ko(octets.length)} raw, ${ko(brotli(octets))} Brotli`);
  }
  // The first screen's script: the page's entry and the chunks it preloads (its static imports).
  const page = readFileSync(join(dossierDist(), 'index.html'), 'utf8');
  const scripts = [...page.matchAll(/<(?:script[^>]*\ssrc|link[^>]*rel="modulepreload"[^>]*\shref)="\.\/([^"]+\.js)"/g)].map((m) => m[1]!);
  const octets = scripts.map((f) => readFileSync(join(dossierDist(), f)));
  const brut = octets.reduce((s, o) => s + o.length, 0);
  const br = octets.reduce((s, o) => s + brotli(o), 0);
  console.log(`first screen's script (${scripts.join(', ')}): ${ko(brut)} raw, ${ko(br)} Brotli (${br} bytes)`);
}

/** One statement record, as seeded in the page below. */
function ficheEtat(i: number) {
  const n = String(i).padStart(5, '0');
  return {
    id: `00000000-0000-4000-8000-0000000${n}`,
    modifie_le: `2026-12-01T08:00:00.000Z`,
    est_exemple: false,
    est_formation: false,
    version_enregistrement: 1,
    numero_dossier: `DOS-${n}`,
    date_commande: '01/12/2026',
    nom_client: `Client ${n} — Supermarché Étoile`,
    type_prestation: 'Conception graphique & Identité',
    montant_total: 125000 + i,
    reste_a_payer: 25000,
  };
}

/** The 1,000-record statement laid out and rendered by the same builder in Node: wall and CPU time. */
async function renduNode(): Promise<void> {
  const fiches = Array.from({ length: 1000 }, (_, i) => ficheEtat(i));
  const contexte = { structure: structureParDefaut() };
  await genererPdfBase64(construireDocument(module1, fiches.slice(0, 1), 'Campagne', 'portrait', 'fiche', contexte)); // builder loaded
  const murs: number[] = [];
  const cpus: number[] = [];
  for (let essai = 0; essai < ESSAIS; essai++) {
    const c0 = process.cpuUsage();
    const t0 = performance.now();
    await genererPdfBase64(construireDocument(module1, fiches, 'Campagnes — Sélection', 'landscape', 'liste', contexte));
    murs.push(performance.now() - t0);
    const c = process.cpuUsage(c0);
    cpus.push((c.user + c.system) / 1000);
  }
  const liste = (v: number[]) => v.map((x) => x.toFixed(0)).join(', ');
  console.log(`1,000-record statement rendered in Node: wall median ${mediane(murs).toFixed(0)} ms of ${liste(murs)}; CPU median ${mediane(cpus).toFixed(0)} ms of ${liste(cpus)}`);
}

async function semer(page: Page, nombre: number) {
  await page.evaluate(
    async ({ nomBase, fiches }) => {
      const base = await new Promise<IDBDatabase>((ok, ko) => {
        const r = indexedDB.open(nomBase);
        r.onsuccess = () => ok(r.result);
        r.onerror = () => ko(r.error);
      });
      await new Promise<void>((ok) => {
        const t = base.transaction('campagnes_comm', 'readwrite');
        for (const f of fiches) t.objectStore('campagnes_comm').put(f);
        t.oncomplete = () => ok();
      });
      base.close();
    },
    { nomBase: NOM_BASE, fiches: Array.from({ length: nombre }, (_, i) => ficheEtat(i)) },
  );
}

/** Installs a long-task observer; returns the longest task since. */
const observerTaches = (page: Page) =>
  page.evaluate(() => {
    const w = window as unknown as { __plusLongue: number };
    w.__plusLongue = 0;
    new PerformanceObserver((l) => {
      for (const e of l.getEntries()) w.__plusLongue = Math.max(w.__plusLongue, e.duration);
    }).observe({ type: 'longtask' });
  });

async function attendreMessage(page: Page, texte: string): Promise<void> {
  await page.waitForFunction((t) => document.querySelector('[data-testid="message-info-module"]')?.textContent?.includes(t), texte, {
    timeout: 120_000,
    polling: 20,
  });
}

async function main() {
  taillesChunks();
  await avecBanc({}, async ({ url, navigateur }) => {
    await renduNode();
    await avecHote((hote) => mesurerPage(url, navigateur, hote));
  });
}

async function mesurerPage(url: string, navigateur: Browser, hote: HoteSimule) {
  const premiers: number[] = [];
  const etats: number[] = [];
  const taches: number[] = [];
  const occupes: number[] = [];
  for (let essai = 0; essai < ESSAIS; essai++) {
    const contexte = await navigateur.newContext({ viewport: { width: 1280, height: 900 } });
    await hote.installer(contexte);
    const page = await contexte.newPage();
    await page.goto(url);
    await initialiser(page);
    await semer(page, 1000);
    await page.getByTestId('nav-module1').click();
    await page.getByTestId('liste-module1').waitFor({ timeout: 60_000 });

    // First PDF of the page: a record sheet, the builder and fonts loaded on this click.
    await page.locator('[data-action="ouvrir"]').first().click();
    let t0 = Date.now();
    await page.getByTestId('exporter-pdf-fiche-module1').click();
    await attendreMessage(page, 'Fichier enregistré');
    premiers.push(Date.now() - t0);
    await page.getByTestId('btn-retour-vue-module').click();

    // The 1,000-record statement.
    await page.getByRole('checkbox', { name: 'Tout sélectionner' }).check();
    // The sheet's message stays with the sheet; one still shown would be taken for the statement's.
    const fermer = page.getByTestId('message-info-module').getByRole('button', { name: 'Fermer' });
    if ((await fermer.count()) > 0) await fermer.click();
    await observerTaches(page);
    t0 = Date.now();
    // Clicked from the page (a blocked main thread would stall the driver's own click), and
    // the busy state read once the click's render is done.
    const occupe = await page.evaluate(async () => {
      const b = document.querySelector<HTMLButtonElement>('[data-testid="exporter-pdf-selection-module1"]')!;
      b.click();
      for (let i = 0; i < 5; i++) await Promise.resolve();
      return b.getAttribute('aria-busy');
    });
    occupes.push(occupe === 'true' ? 1 : 0);
    await attendreMessage(page, 'Fichier enregistré');
    etats.push(Date.now() - t0);
    taches.push(await page.evaluate(() => (window as unknown as { __plusLongue: number }).__plusLongue));
    await contexte.close();
  }
  console.log(`first PDF (record sheet, lazy load included): median ${mediane(premiers)} ms of ${premiers.join(', ')}`);
  console.log(`1,000-record statement, click to saved file: median ${mediane(etats)} ms of ${etats.join(', ')}`);
  console.log(`longest main-thread task while it is built: median ${mediane(taches).toFixed(0)} ms of ${taches.map((t) => t.toFixed(0)).join(', ')}`);
  console.log(`busy state shown at the click: ${occupes.filter(Boolean).length}/${occupes.length}`);
}

await main();
