// Main-device synchronisation cycle in headless Chromium against the real LAN server
// (quorix-lan-dev through the scripted host): with 10,000 records across the five modules,
// an idle cycle (nothing pulled) and a cycle applying 50 pulled changes — wall time and the
// longest main-thread task during the cycle — and the host's time to apply the snapshot.
// Prints medians; never fails on a target. With a second build given (QUORIX_DIST_AVANT and
// QUORIX_LAN_DEV_AVANT, for instance the main branch built elsewhere), both are measured in the
// same run, one after the other, and their ratio printed.
// Usage (after a build of the interface and of quorix-lan-dev):
//   QUORIX_DIST=build/dist QUORIX_LAN_DEV=build/quorix-lan-dev node bench/lancer.mjs bench/lan/cycle.ts
import { pbkdf2Sync, randomBytes } from 'node:crypto';
import { resolve } from 'node:path';
import type { Page } from 'playwright-core';
import { creerHoteSimule } from '../../tests/browser/support/hote-simule.test-util';
import { afficherCharge, mediane, ouvrirBanc } from '../banc';

const NOM_BASE = 'quorix_com_quorix_reclamia';
const TABLES = ['campagnes_comm', 'tarifs_comm', 'stocks_supports', 'clients_prestataires', 'caisse_agence'];
const FICHES = 10_000;
const CHANGEMENTS = 50;
const TOURS_IDLE = 8;
const TOURS_CHANGEMENTS = 3;
const TOURS_HOTE = 5;

const ms = (v: number) => `${v.toFixed(1)} ms`;
const hacher = (secret: string, sel: string) => pbkdf2Sync(secret, Buffer.from(sel, 'hex'), 600_000, 32, 'sha256').toString('hex');

async function remplir(page: Page, sel: string, pinHash: string, mdpHash: string): Promise<void> {
  await page.evaluate(
    ([nom, tables, n, sel, pinHash, mdpHash]) =>
      new Promise<void>((ok, ko) => {
        const req = indexedDB.open(nom as string);
        req.onerror = () => ko(req.error);
        req.onsuccess = () => {
          const base = req.result;
          const tx = base.transaction([...(tables as string[]), 'comptes'], 'readwrite');
          const parTable = (n as number) / (tables as string[]).length;
          (tables as string[]).forEach((t, k) => {
            for (let i = 0; i < parTable; i++) {
              tx.objectStore(t).put({
                id: `${t}-${i}`,
                op_uuid: `op-${k}-${i}`,
                libelle: `Fiche ${i} de la table ${t}, avec un texte de longueur ordinaire`,
                nom_client: `Client ${i % 300}`,
                quantite: i % 7,
                montant_total: 15000 + i,
                observations: i % 3 === 0 ? 'Livraison à confirmer avec le client avant vendredi.' : '',
                version_enregistrement: 1,
                cree_le: '2026-01-01T00:00:00.000Z',
                modifie_le: '2026-01-01T00:00:00.000Z',
                est_exemple: false,
                est_formation: false,
              });
            }
          });
          tx.objectStore('comptes').put({
            id: 'c-banc',
            identifiant: 'banc',
            nom_affiche: 'banc',
            nom_complet: 'Collaborateur du banc',
            role: 'gestionnaire',
            sel_hex: sel,
            pin_hash_hex: pinHash,
            mot_de_passe_hash_hex: mdpHash,
            actif: true,
            premier_acces: false,
            cree_le: '2026-01-01T00:00:00.000Z',
          });
          tx.oncomplete = () => {
            base.close();
            ok();
          };
          tx.onerror = () => ko(tx.error);
        };
      }),
    [NOM_BASE, TABLES, FICHES, sel, pinHash, mdpHash] as const,
  );
}

/** Cycle measures and long tasks collected in the page from now on. */
async function observer(page: Page): Promise<void> {
  await page.evaluate(() => {
    const w = window as unknown as { __taches: { debut: number; duree: number }[] };
    w.__taches = [];
    new PerformanceObserver((l) => {
      for (const e of l.getEntries()) w.__taches.push({ debut: e.startTime, duree: e.duration });
    }).observe({ type: 'longtask', buffered: true });
  });
}

interface Cycle {
  debut: number;
  duree: number;
  plusLongueTache: number;
  /** Building the snapshot text, and handing it to the host (bridge and apply). */
  construction: number;
  envoi: number;
}

async function cycles(page: Page): Promise<Cycle[]> {
  return page.evaluate(() => {
    const taches = (window as unknown as { __taches: { debut: number; duree: number }[] }).__taches;
    return performance.getEntriesByName('quorix-cycle').map((m) => {
      const pendant = taches.filter((t) => t.debut + t.duree > m.startTime && t.debut < m.startTime + m.duration);
      const dans = (nom: string) =>
        performance.getEntriesByName(nom).find((e) => e.startTime >= m.startTime && e.startTime <= m.startTime + m.duration)?.duration ?? 0;
      return {
        debut: m.startTime,
        duree: m.duration,
        plusLongueTache: Math.max(0, ...pendant.map((t) => t.duree)),
        construction: dans('quorix-cycle-construction'),
        envoi: dans('quorix-cycle-envoi'),
      };
    });
  });
}

async function attendre<T>(f: () => Promise<T | undefined>, delaiMs = 120_000): Promise<T> {
  const fin = Date.now() + delaiMs;
  for (;;) {
    const v = await f();
    if (v !== undefined) return v;
    if (Date.now() > fin) throw new Error('délai dépassé');
    await new Promise((r) => setTimeout(r, 200));
  }
}

interface Mesures {
  premier: Cycle;
  idle: Cycle[];
  avecChangements: Cycle[];
  hoteMs: number[];
  octets: number;
  /** The publish command the last cycle with changes used, and its text size. */
  dernierEnvoi: { commande: string; octets: number };
}

/** One build measured: its interface served, its LAN tool as the host. */
async function mesurerBuild(dist: string | undefined, programmeLan: string | undefined): Promise<Mesures> {
  const banc = await ouvrirBanc({ dossier: dist ? resolve(dist) : undefined });
  const { navigateur } = banc;
  // 50 changes are sent at once from loopback: above the server's per-address connection cap.
  const hote = await creerHoteSimule({ argumentsLan: ['--connexions-par-pair', '128'], ...(programmeLan ? { programmeLan: resolve(programmeLan) } : {}) });
  try {
    const contexte = await navigateur.newContext({ viewport: { width: 1280, height: 900 } });
    await hote.installer(contexte);
    const page = await contexte.newPage();
    await page.goto(banc.url);
    await page.getByTestId('champ-identifiant').fill('proprietaire');
    await page.getByTestId('champ-pin').fill('482913');
    await page.getByTestId('bouton-creer-proprietaire').click();
    await page.getByTestId('accueil').waitFor();

    const sel = randomBytes(16).toString('hex');
    const pinHash = hacher('111222', sel);
    const mdpHash = hacher('motdepasse', sel);
    await remplir(page, sel, pinHash, mdpHash);
    await page.reload();
    await page.getByTestId('accueil').waitFor();
    await observer(page);
    await page.getByTestId('nav-equipe').click();
    await page.getByTestId('btn-toggle-wifi').click();
    const badge = await attendre(async () => {
      const t = await page.getByTestId('badge-serveur-wifi').textContent();
      return t?.startsWith('Actif · ') ? t : undefined;
    });
    const port = Number(new URL(badge.replace('Actif · ', '')).port);

    // Idle cycles after the first one following the switch (which may send tables, depending on the build).
    const idle = await attendre(async () => {
      const c = await cycles(page);
      return c.length >= TOURS_IDLE + 1 ? c.slice(1, TOURS_IDLE + 1) : undefined;
    });
    const premier = (await cycles(page))[0]!;

    const login = (await (
      await fetch(`http://127.0.0.1:${port}/api/wifi/login`, {
        method: 'POST',
        body: JSON.stringify({ identifiant: 'banc', pin_hash_hex: pinHash, mot_de_passe_hash_hex: mdpHash, device_label: 'Banc' }),
      })
    ).json()) as { token: string };

    const avecChangements: Cycle[] = [];
    for (let tour = 0; tour < TOURS_CHANGEMENTS; tour++) {
      const avant = (await cycles(page)).length;
      await Promise.all(
        Array.from({ length: CHANGEMENTS }, (_, i) =>
          fetch(`http://127.0.0.1:${port}/api/wifi/mutate`, {
            method: 'POST',
            headers: { authorization: `Bearer ${login.token}` },
            body: JSON.stringify({
              type: 'upsert',
              table: TABLES[i % TABLES.length],
              op_uuid: `banc-${tour}-${i}`,
              record: { id: `banc-${tour}-${i}`, libelle: `Changement ${i}`, montant_total: i },
            }),
          }),
        ),
      );
      // The cycle whose journal grew by the 50 changes.
      const cycle = await attendre(async () => {
        const n = await page.evaluate(
          (nom) =>
            new Promise<number>((ok) => {
              const req = indexedDB.open(nom);
              req.onsuccess = () => {
                const r = req.result.transaction('journal').objectStore('journal').count();
                r.onsuccess = () => {
                  req.result.close();
                  ok(r.result);
                };
              };
            }),
          NOM_BASE,
        );
        if (n < (tour + 1) * CHANGEMENTS) return undefined;
        const c = (await cycles(page)).slice(avant);
        // The longest cycle since the posts is the one that applied them.
        return c.length > 0 ? c.reduce((a, b) => (b.duree > a.duree ? b : a)) : undefined;
      });
      avecChangements.push(cycle);
    }

    // What the last cycle with changes handed the host: whole tables or only the changed records.
    const envoiChangements = [...hote.appels].reverse().find((a) => a.commande === 'maj_snapshot_wifi' || a.commande === 'appliquer_changements_wifi')!;
    const dernierEnvoi = { commande: envoiChangements.commande, octets: String(envoiChangements.args.snapshotJson ?? envoiChangements.args.changementsJson).length };
    // Host side: the last published snapshot applied again, straight through the LAN tool.
    // (the last one carrying tables, which may be the start's: idle cycles publish without them)
    const dernier = [...hote.appels]
      .reverse()
      .find((a) => (a.commande === 'maj_snapshot_wifi' || a.commande === 'demarrer_serveur_wifi') && String(a.args.snapshotJson).includes('"tables":'))!;
    const texte = String(dernier.args.snapshotJson);
    const hoteMs: number[] = [];
    for (let i = 0; i < TOURS_HOTE; i++) {
      const t = performance.now();
      await hote.commandeLan('maj_snapshot_wifi', { snapshotJson: texte });
      hoteMs.push(performance.now() - t);
    }
    await contexte.close();
    return { premier, idle, avecChangements, hoteMs, octets: texte.length, dernierEnvoi };
  } finally {
    await hote.fermer();
    await banc.fermer();
  }
}

function imprimer(titre: string, m: Mesures): void {
  const { premier, idle, avecChangements, hoteMs } = m;
  console.log(`  ${titre}`);
  console.log(`    snapshot publié : ${(m.octets / 1e6).toFixed(2)} Mo de JSON`);
  console.log(`    premier cycle après le démarrage du partage : ${ms(premier.duree)}, plus longue tâche ${ms(premier.plusLongueTache)}`);
  console.log(
    `    cycle au repos (médiane de ${idle.length}) : ${ms(mediane(idle.map((c) => c.duree)))}, plus longue tâche ${ms(mediane(idle.map((c) => c.plusLongueTache)))} (max ${ms(Math.max(...idle.map((c) => c.plusLongueTache)))})`,
  );
  console.log(
    `    cycle appliquant ${CHANGEMENTS} changements (médiane de ${avecChangements.length}) : ${ms(mediane(avecChangements.map((c) => c.duree)))}, plus longue tâche ${ms(mediane(avecChangements.map((c) => c.plusLongueTache)))}`,
  );
  const detail = (c: Cycle[]) => `construction ${ms(mediane(c.map((x) => x.construction)))}, envoi à l'hôte ${ms(mediane(c.map((x) => x.envoi)))}`;
  console.log(`    détail au repos : ${detail(idle)} ; avec changements : ${detail(avecChangements)} ; premier : ${detail([premier])}`);
  console.log(`    hôte, maj_snapshot_wifi (transfert par tube compris, médiane de ${hoteMs.length}) : ${ms(mediane(hoteMs))}`);
  console.log(`    dernier envoi après ${CHANGEMENTS} changements : ${m.dernierEnvoi.commande}, ${(m.dernierEnvoi.octets / 1e3).toFixed(1)} ko`);
}

/** Rounds of the same build pooled into one set of measures. */
function reunir(tours: Mesures[]): Mesures {
  return {
    premier: tours[0]!.premier,
    idle: tours.flatMap((t) => t.idle),
    avecChangements: tours.flatMap((t) => t.avecChangements),
    hoteMs: tours.flatMap((t) => t.hoteMs),
    octets: tours[0]!.octets,
    dernierEnvoi: tours.at(-1)!.dernierEnvoi,
  };
}

/** With a baseline, the two builds take turns, so a load that drifts weighs on both alike. */
const TOURS_COMPARES = 2;

export default async function principal(): Promise<void> {
  const avant = process.env.QUORIX_DIST_AVANT && process.env.QUORIX_LAN_DEV_AVANT;
  console.log(`Cycle de synchronisation — ${FICHES} fiches (5 modules)`);
  afficherCharge('au départ');
  const toursAvant: Mesures[] = [];
  const tours: Mesures[] = [];
  for (let i = 0; i < (avant ? TOURS_COMPARES : 1); i++) {
    if (avant) toursAvant.push(await mesurerBuild(process.env.QUORIX_DIST_AVANT, process.env.QUORIX_LAN_DEV_AVANT));
    tours.push(await mesurerBuild(undefined, undefined));
  }
  const mesuresAvant = avant ? reunir(toursAvant) : null;
  const mesures = reunir(tours);
  if (mesuresAvant) imprimer(`avant (${process.env.QUORIX_DIST_AVANT})`, mesuresAvant);
  imprimer(mesuresAvant ? 'après (ce build)' : 'ce build', mesures);
  if (mesuresAvant) {
    const rapport = (a: Cycle[], b: Cycle[]) => (mediane(b.map((c) => c.duree)) / mediane(a.map((c) => c.duree))).toFixed(2);
    console.log(`  rapport après/avant : cycle au repos ${rapport(mesuresAvant.idle, mesures.idle)}, cycle de ${CHANGEMENTS} changements ${rapport(mesuresAvant.avecChangements, mesures.avecChangements)}`);
  }
  afficherCharge('à la fin');
  console.log('  (0 ms de plus longue tâche = aucune tâche de plus de 50 ms pendant le cycle)');
}
