// Collaborator phone figures in headless Chromium on a plain-http page (no WebCrypto), against the
// real LAN server (quorix-lan-dev): the time from pressing "sign in" to the dashboard for a normal
// sign-in (2 hashes) and for a first access (4 hashes, in parallel workers); then, with 5,000
// records in the snapshot and the module list open, the longest main-thread task during a refresh
// that brings no change and during one that brings one changed record. Prints medians; never fails.
// Usage (after a build): node bench/lancer.mjs bench/lan/collaborateur.ts [--rafraichissement]
import { pbkdf2Sync } from 'node:crypto';
import { loadavg } from 'node:os';
import type { Browser, Page } from 'playwright-core';
import { lancerChromium } from '../../tests/browser/support/chromium';
import { HOTE_LAN_TEST, ServeurLanDev, portLibre } from '../../tests/browser/support/lan-dev';

const ESSAIS = 3;
const FICHES = 5000;
const AGENT = 'Mozilla/5.0 (Linux; Android 13) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/120.0 Mobile Safari/537.36';

const mediane = (v: number[]) => [...v].sort((a, b) => a - b)[Math.floor(v.length / 2)]!;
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

/** Milliseconds from the click on the sign-in button to the connection banner. */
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
  const debut = Date.now();
  await p.getByTestId('btn-connexion-collaborateur-wifi').click();
  await p.getByTestId('banniere-wifi-secondaire').waitFor({ timeout: 60_000 });
  return Date.now() - debut;
}

/**
 * Starts a monitor of the gaps between back-to-back zero-delay timers: the longest gap is the
 * longest task (to within the 4 ms timer clamp). Timers, not a message loop, so the page's own
 * timers (the 4-second refresh) are not starved.
 */
function surveillerTaches(p: Page) {
  return p.evaluate(() => {
    const w = window as unknown as { __ecarts: { max: number; actif: boolean } };
    w.__ecarts = { max: 0, actif: true };
    let dernier = performance.now();
    const battement = () => {
      const t = performance.now();
      w.__ecarts.max = Math.max(w.__ecarts.max, t - dernier);
      dernier = t;
      if (w.__ecarts.actif) setTimeout(battement, 0);
    };
    setTimeout(battement, 0);
  });
}

const lireMaximum = (p: Page) =>
  p.evaluate(() => {
    const w = window as unknown as { __ecarts: { max: number; actif: boolean } };
    w.__ecarts.actif = false;
    return w.__ecarts.max;
  });

export default async function principal(args: string[] = []): Promise<void> {
  // --rafraichissement: only the refresh figures (the sign-ins take long on a loaded machine).
  const connexions = !args.includes('--rafraichissement');
  const lan = await ServeurLanDev.lancer();
  const port = await portLibre();
  const fiches = Array.from({ length: FICHES }, (_, i) => fiche(i));
  const navigateur = await lancerChromium({ argsSupplementaires: [`--host-resolver-rules=MAP ${HOTE_LAN_TEST} 127.0.0.1`] });
  try {
    await lan.demarrer(port, snapshot([]));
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
    console.log(`charge machine (1 min) : ${loadavg()[0]!.toFixed(2)}`);
    const n = connexions ? mediane(normales) : 0;
    const pa = connexions ? mediane(premieres) : 0;
    if (connexions) console.log(`connexion normale (2 hachages)        : médiane ${ms(n)} (${normales.map(ms).join(', ')})`);
    if (connexions) console.log(`premier accès (4 hachages parallèles) : médiane ${ms(pa)} (${premieres.map(ms).join(', ')}) ; rapport ${(pa / n).toFixed(2)} (cible ≤ 1,5)`);

    await lan.publier(snapshot(fiches));
    const p = await page(navigateur, port);
    await connexion(p, 'normal', false);
    await p.getByTestId('bas-module1').click({ timeout: 180_000 });
    await p.waitForFunction((nombre) => document.querySelectorAll('[data-testid="liste-module1"] [data-id]').length === nombre, FICHES, { timeout: 180_000 });

    const sansChangement: number[] = [];
    const unChangement: number[] = [];
    for (let i = 0; i < ESSAIS; i++) {
      // A refresh with nothing new: one 4-second beat of the timer, watched whole.
      await surveillerTaches(p);
      await p.waitForTimeout(4500);
      sansChangement.push(await lireMaximum(p));

      // One record changed on the main device: watched until the list shows it.
      const modifiees = [...fiches];
      modifiees[10] = { ...fiche(10, i + 2), nom_client: `Client modifié ${i}` };
      await surveillerTaches(p);
      await lan.publier(snapshot(modifiees));
      await p.waitForFunction((texte) => document.querySelector('[data-testid="liste-module1"]')?.textContent?.includes(texte), `Client modifié ${i}`, { timeout: 120_000 });
      unChangement.push(await lireMaximum(p));
    }
    console.log(`${FICHES} fiches, rafraîchissement sans changement : tâche la plus longue médiane ${ms(mediane(sansChangement))} (${sansChangement.map(ms).join(', ')}) ; cible ≤ 30 ms`);
    console.log(`${FICHES} fiches, une fiche modifiée            : tâche la plus longue médiane ${ms(mediane(unChangement))} (${unChangement.map(ms).join(', ')}) ; cible ≤ 100 ms`);
  } finally {
    await navigateur.close();
    await lan.fermer();
  }
}
