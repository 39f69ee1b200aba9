// Collaborator phone figures in headless Chromium on a plain-http page (no WebCrypto), against the
// real LAN server (quorix-lan-dev): the time from pressing "sign in" to the dashboard, with 5,000
// records to load, for a normal sign-in (2 hashes) and for a first access (4 hashes, in parallel
// workers); then, with those 5,000
// records in the snapshot and the module list open at 390 px, the longest main-thread task (traced:
// wall clock and the thread's CPU time) during a refresh that brings no change and during one that
// brings one changed record. Prints medians with the machine's load; never fails.
// Usage (after a build): node bench/lancer.mjs bench/lan/collaborateur.ts [--rafraichissement | --connexions] [--detail]
// (--detail: each sign-in's requests and long tasks from the click on, and what the longest
// refresh tasks were made of, from the trace)
import { pbkdf2Sync } from 'node:crypto';
import type { Browser, Page } from 'playwright-core';
import { HOTE_LAN_TEST, ServeurLanDev, portLibre } from '../../tests/browser/support/lan-dev.test-util';
import { afficherCharge, avecBanc, mediane } from '../banc';

const ESSAIS = 3;
const FICHES = 5000;
const AGENT = 'Mozilla/5.0 (Linux; Android 13) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/120.0 Mobile Safari/537.36';

const ms = (v: number) => `${v.toFixed(0)} ms`;
const hacher = (s: string, sel: string) => pbkdf2Sync(s, Buffer.from(sel, 'hex'), 600_000, 32, 'sha256').toString('hex');

function compte(identifiant: string, premierAcces: boolean, n: number) {
  const sel = n.toString(16).padStart(2, '0').repeat(16);
  return {
    id: `c-${identifiant}`,
    identifiant,
    nom_complet: identifiant,
    role: 'gestionnaire',
    actif: true,
    premier_acces: premierAcces,
    sel_hex: sel,
    pin_hash_hex: hacher('111111', sel),
    mot_de_passe_hash_hex: hacher('initial1', sel),
  };
}

function fiche(i: number, version = 1) {
  return {
    id: `f-${i}`,
    op_uuid: `op-${i}-${version}`,
    numero_dossier: `DOS-2026-${String(i).padStart(4, '0')}`,
    nom_client: `Client ${i}`,
    intitule_campagne: `Campagne ${i}`,
    type_prestation: 'Conception graphique & Identité',
    quantite: 1 + (i % 5),
    prix_unitaire: 10000 + (i % 40) * 2500,
    montant_total: 10000,
    montant_verse: 5000,
    reste_a_payer: 5000,
    statut: 'Création en cours',
    version_enregistrement: version,
    cree_le: new Date(Date.UTC(2026, 0, 1) + i * 60000).toISOString(),
    modifie_le: new Date(Date.UTC(2026, 0, 1) + i * 60000 + version).toISOString(),
    est_exemple: false,
    est_formation: false,
  };
}

const comptes = [compte('normal', false, 1), ...Array.from({ length: ESSAIS }, (_, i) => compte(`nouveau${i}`, true, i + 2))];

function snapshot(fiches: unknown[]) {
  return { comptes, invitations: [], structure: { nomOrganisme: 'Banc' }, tables: { campagnes_comm: fiches }, tombstones: [] };
}

async function page(navigateur: Browser, port: number): Promise<Page> {
  const contexte = await navigateur.newContext({ viewport: { width: 390, height: 820 }, userAgent: AGENT });
  const p = await contexte.newPage();
  await p.goto(`http://${HOTE_LAN_TEST}:${port}/`);
  await p.getByTestId('onglet-connexion-directe').click();
  return p;
}

/**
 * With --detail: what the page did between the click and the banner (requests, their ends, the
 * longest main-thread tasks), in ms from the click.
 */
let chronologie: string[] | null = null;

/** Milliseconds from the click on the sign-in button to the home screen counting the records. */
async function connexion(p: Page, identifiant: string, premierAcces: boolean): Promise<number> {
  await p.getByTestId('wifi-login-identifiant').fill(identifiant);
  await p.getByTestId('wifi-login-mdp').fill('initial1');
  await p.getByTestId('wifi-login-pin').fill('111111');
  if (premierAcces) {
    // The salt lookup finds the first access and asks for the new secrets first.
    await p.getByTestId('btn-connexion-collaborateur-wifi').click();
    await p.getByTestId('bloc-personnalisation-premier-acces').waitFor();
    await p.getByTestId('wifi-new-mdp').fill('perso-77');
    await p.getByTestId('wifi-new-mdp-confirm').fill('perso-77');
    await p.getByTestId('wifi-new-pin').fill('222222');
    await p.getByTestId('wifi-new-pin-confirm').fill('222222');
  }
  let debut = Date.now();
  const evenements: string[] = [];
  const noter = (texte: string) => evenements.push(`${String(Date.now() - debut).padStart(6)} ms  ${texte}`);
  const chemin = (url: string) => new URL(url).pathname;
  const envoi = (r: { url(): string; method(): string }) => noter(`→ ${r.method()} ${chemin(r.url())}`);
  const fin = (r: { url(): string; method(): string }) => noter(`← ${r.method()} ${chemin(r.url())}`);
  if (chronologie) {
    p.on('request', envoi);
    p.on('requestfinished', fin);
    // Long tasks of the page's thread, as the page itself sees them.
    await p.evaluate(() => {
      const w = window as unknown as { __longues: { debut: number; duree: number }[] };
      w.__longues = [];
      new PerformanceObserver((l) => {
        for (const e of l.getEntries()) w.__longues.push({ debut: e.startTime, duree: e.duration });
      }).observe({ type: 'longtask' });
    });
  }
  const origine = await p.evaluate(() => performance.now());
  debut = Date.now();
  await p.getByTestId('btn-connexion-collaborateur-wifi').click();
  await p.getByTestId('banniere-wifi-secondaire').waitFor({ timeout: 60_000 });
  const banniere = Date.now() - debut;
  // Home is there once its count shows the records the phone received.
  await p.waitForFunction((n) => document.querySelector('[data-testid="kpi-total-fiches"]')?.textContent === String(n), FICHES, { timeout: 120_000, polling: 20 });
  const duree = Date.now() - debut;
  if (chronologie) noter(`bannière à ${ms(banniere)}, total des fiches affiché`);
  if (chronologie) {
    p.off('request', envoi);
    p.off('requestfinished', fin);
    const longues = await p.evaluate(() => (window as unknown as { __longues: { debut: number; duree: number }[] }).__longues);
    for (const l of longues.filter((t) => t.debut >= origine)) {
      evenements.push(`${String(Math.round(l.debut - origine)).padStart(6)} ms  tâche longue de ${ms(l.duree)}`);
    }
    evenements.sort((a, b) => parseInt(a, 10) - parseInt(b, 10));
    chronologie.push(`${identifiant} (${premierAcces ? 'premier accès' : 'connexion normale'}) : ${ms(duree)}`, ...evenements.map((e) => '  ' + e));
  }
  return duree;
}

interface TacheLongue {
  /** Wall-clock duration of the longest main-thread task. */
  mur: number;
  /** CPU time of the longest main-thread task by CPU time: what a phone with a free core would see. */
  cpu: number;
  /** What that task spent its CPU time on (the trace events inside it, longest first). */
  detail: string;
  /** Snapshot requests the page sent meanwhile. */
  requetes: number;
}

interface EvenementTrace {
  name: string;
  ph: string;
  pid: number;
  tid: number;
  ts: number;
  dur?: number;
  tdur?: number;
  args?: Record<string, unknown> & { name?: string };
}

/** Task events, what runs inside them (scripts, style, layout, paint) and the garbage collector. */
const CATEGORIES_TRACE = ['toplevel', 'devtools.timeline', 'disabled-by-default-devtools.timeline', 'v8', 'disabled-by-default-v8.gc', 'blink', 'loading'];

/**
 * Traces the page's main thread (Chromium's own task events) while `action` runs and returns the
 * longest task, by wall clock and by the thread's CPU time. On a loaded machine the wall clock
 * also counts the time the thread waited for a core; the CPU time does not.
 */
async function tacheLaPlusLongue(navigateur: Browser, p: Page, action: () => Promise<void>): Promise<TacheLongue> {
  await navigateur.startTracing(p, { categories: CATEGORIES_TRACE });
  const echec = await action().then(
    () => undefined,
    (e: unknown) => e ?? new Error('échec'),
  );
  const evenements = (JSON.parse((await navigateur.stopTracing()).toString()) as { traceEvents: EvenementTrace[] }).traceEvents;
  if (echec) throw echec;
  const principaux = new Set(
    evenements.filter((e) => e.ph === 'M' && e.name === 'thread_name' && e.args?.name === 'CrRendererMain').map((e) => `${e.pid}:${e.tid}`),
  );
  const principal = (e: EvenementTrace) => e.ph === 'X' && principaux.has(`${e.pid}:${e.tid}`);
  const r: TacheLongue = { mur: 0, cpu: 0, detail: '', requetes: 0 };
  let plusLongue: EvenementTrace | undefined;
  for (const e of evenements) {
    const url = (e.args as { data?: { url?: string } } | undefined)?.data?.url ?? '';
    if (e.name === 'ResourceSendRequest' && url.endsWith('/api/wifi/snapshot')) r.requetes++;
    if (e.name !== 'RunTask' || !principal(e)) continue;
    r.mur = Math.max(r.mur, (e.dur ?? 0) / 1000);
    if ((e.tdur ?? 0) / 1000 > r.cpu) {
      r.cpu = (e.tdur ?? 0) / 1000;
      plusLongue = e;
    }
  }
  if (plusLongue) {
    const { pid, tid, ts, dur = 0 } = plusLongue;
    r.detail = evenements
      .filter((e) => principal(e) && e.pid === pid && e.tid === tid && e !== plusLongue && e.ts >= ts && e.ts + (e.dur ?? 0) <= ts + dur)
      .sort((a, b) => (b.tdur ?? 0) - (a.tdur ?? 0))
      .slice(0, 8)
      .map((e) => `${e.name} ${ms((e.tdur ?? 0) / 1000)}`)
      .join(', ');
  }
  return r;
}

const resume = (v: TacheLongue[]) =>
  `mur médiane ${ms(mediane(v.map((t) => t.mur)))} (${v.map((t) => ms(t.mur)).join(', ')}) ; ` +
  `temps processeur médiane ${ms(mediane(v.map((t) => t.cpu)))} (${v.map((t) => ms(t.cpu)).join(', ')})`;

export default async function principal(args: string[] = []): Promise<void> {
  // --rafraichissement: only the refresh figures (the sign-ins take long on a loaded machine).
  const connexions = !args.includes('--rafraichissement');
  if (args.includes('--detail')) chronologie = [];
  const lan = await ServeurLanDev.lancer();
  const port = await portLibre();
  const fiches = Array.from({ length: FICHES }, (_, i) => fiche(i));
  // The page comes from the LAN server, reached by a phone's name.
  await avecBanc({ sansPage: true, hotesLocaux: [HOTE_LAN_TEST] }, async ({ navigateur }) => {
    // Sign-ins with the records a collaborator's home screen loads.
    await lan.demarrer(port, snapshot(fiches));
    const normales: number[] = [];
    const premieres: number[] = [];
    for (let i = 0; connexions && i < ESSAIS; i++) {
      const a = await page(navigateur, port);
      normales.push(await connexion(a, 'normal', false));
      await a.context().close();
      const b = await page(navigateur, port);
      premieres.push(await connexion(b, `nouveau${i}`, true));
      await b.context().close();
    }
    afficherCharge('après les connexions');
    const n = connexions ? mediane(normales) : 0;
    const pa = connexions ? mediane(premieres) : 0;
    if (connexions) console.log(`connexion normale (2 hachages)        : médiane ${ms(n)} (${normales.map(ms).join(', ')})`);
    if (connexions) console.log(`premier accès (4 hachages parallèles) : médiane ${ms(pa)} (${premieres.map(ms).join(', ')}) ; rapport ${(pa / n).toFixed(2)} (cible ≤ 1,5)`);
    if (chronologie) for (const ligne of chronologie.splice(0)) console.log(ligne);
    if (args.includes('--connexions')) return;

    await lan.publier(snapshot(fiches));
    const p = await page(navigateur, port);
    await connexion(p, 'normal', false);
    await p.getByTestId('bas-module1').click({ timeout: 180_000 });
    // The list draws only the rows near the viewport: wait for its row count, not for 5,000 rows.
    await p.waitForFunction(
      (nombre) => Number(document.querySelector('[data-testid="liste-module1"]')?.getAttribute('aria-rowcount')) > nombre,
      FICHES,
      { timeout: 180_000 },
    );
    // The record to change is one whose row is drawn; its reference is a column at every width
    // (the client's name is not, at 390 px).
    const idModifie = await p.evaluate(() => document.querySelector<HTMLElement>('[data-testid="liste-module1"] tr[data-id]')?.dataset.id ?? '');
    const indexModifie = fiches.findIndex((f) => f.id === idModifie);
    if (indexModifie < 0) throw new Error(`ligne dessinée introuvable dans le snapshot (${idModifie})`);

    const sansChangement: TacheLongue[] = [];
    const unChangement: TacheLongue[] = [];
    for (let i = 0; i < ESSAIS; i++) {
      // A refresh with nothing new: one 4-second beat of the timer, watched whole.
      sansChangement.push(await tacheLaPlusLongue(navigateur, p, () => p.waitForTimeout(4500)));

      // One record changed on the main device: watched until its row shows the change.
      const reference = `DOS-MODIF-${i}`;
      const modifiees = [...fiches];
      modifiees[indexModifie] = { ...fiche(indexModifie, i + 2), numero_dossier: reference };
      unChangement.push(
        await tacheLaPlusLongue(navigateur, p, async () => {
          await lan.publier(snapshot(modifiees));
          await p.waitForFunction(
            ([id, texte]) => document.querySelector(`[data-testid="liste-module1"] tr[data-id="${id}"]`)?.textContent?.includes(texte) === true,
            [idModifie, reference] as const,
            { timeout: 120_000, polling: 500 },
          );
        }),
      );
    }
    // Baseline: the same answer fetched by hand and dropped unread, between two refreshes. The
    // browser's own handling of a 2.5 MB body (and the DevTools network agent the driver keeps on,
    // which copies and decodes every body) costs this much with no interface work at all.
    const telechargement: TacheLongue[] = [];
    for (let essai = 0; telechargement.length < ESSAIS && essai < 4 * ESSAIS; essai++) {
      const t = await tacheLaPlusLongue(navigateur, p, () =>
        p.evaluate(async () => {
          const jeton = sessionStorage.getItem('quorix-wifi-secondary-token') ?? '';
          const r = await fetch('/api/wifi/snapshot', { headers: { Authorization: 'Bearer ' + jeton }, cache: 'no-store' });
          await r.arrayBuffer();
        }),
      );
      if (t.requetes === 1) telechargement.push(t);
    }
    afficherCharge('après les rafraîchissements');
    console.log(`${FICHES} fiches, téléchargement seul du snapshot (référence), tâche la plus longue : ${resume(telechargement)}`);
    console.log(`${FICHES} fiches, rafraîchissement sans changement, tâche la plus longue : ${resume(sansChangement)} ; cible ≤ 30 ms`);
    console.log(`${FICHES} fiches, une fiche modifiée, tâche la plus longue            : ${resume(unChangement)} ; cible ≤ 100 ms`);
    if (args.includes('--detail')) {
      for (const t of sansChangement) console.log(`  sans changement, tâche de ${ms(t.cpu)} : ${t.detail}`);
      for (const t of unChangement) console.log(`  une fiche modifiée, tâche de ${ms(t.cpu)} : ${t.detail}`);
    }
  }).finally(() => lan.fermer());
}
