// The home screen with its charts at 10,000 records per module, in headless Chromium on the
// built interface: the time from the PIN submitted to the dashboard shown, and from there to the
// three charts drawn (records read, figures computed, uPlot loaded and drawn), median of several
// sign-ins; then the first screen's script size (Brotli) with a check that the chart library is
// out of it, and the lazy chunks' sizes. Prints figures; never fails on a target. Take figures
// only when `uptime` shows a load under 2.
// Usage: node bench/lancer.mjs bench/shell/tableaux.ts   (after scripts/build.sh)
import { readFile, readdir } from 'node:fs/promises';
import { join } from 'node:path';
import { brotliCompressSync, constants } from 'node:zlib';
import { initialiser, NOM_BASE, PIN_PROPRIETAIRE } from '../../tests/browser/support/application.test-util';
import { dossierDist } from '../../tests/browser/support/serveur-statique.test-util';
import { avecBanc, mediane } from '../banc';

const ESSAIS = 5;
const PAR_MODULE = 10_000;
const TABLES = ['campagnes_comm', 'tarifs_comm', 'stocks_supports', 'clients_prestataires', 'caisse_agence'];

const ko = (octets: number) => `${(octets / 1024).toFixed(1)} Kio`;
const brotli = (b: Buffer) => brotliCompressSync(b, { params: { [constants.BROTLI_PARAM_QUALITY]: 11 } }).length;

async function tailles() {
  const dist = dossierDist();
  const html = await readFile(join(dist, 'index.html'), 'utf8');
  const entrees = [...html.matchAll(/<script[^>]+src="\.\/([^"]+)"|<link[^>]+rel="modulepreload"[^>]+href="\.\/([^"]+)"/g)].map((m) => m[1] ?? m[2]!);
  let total = 0;
  let graphiquesDedans = false;
  for (const e of entrees) {
    const contenu = await readFile(join(dist, e));
    total += brotli(contenu);
    // uPlot's own class names: present only where the library was bundled.
    if (contenu.includes('u-over') || contenu.includes('fflate')) graphiquesDedans = true;
  }
  console.log(`Script du premier écran (${entrees.join(', ')}) : ${ko(total)} Brotli ; bibliothèques de graphiques / classeurs dedans : ${graphiquesDedans ? 'OUI' : 'non'}`);
  const actifs = await readdir(join(dist, 'assets'));
  for (const nom of actifs.filter((n) => /^(TableauxAccueil|classeur|rapport|useDonneesTableaux)-.*\.js$/.test(n))) {
    console.log(`  morceau différé ${nom} : ${ko(brotli(await readFile(join(dist, 'assets', nom))))} Brotli`);
  }
}

export default async function main() {
  await tailles();
  await avecBanc({}, async ({ url, navigateur }) => {
    const contexte = await navigateur.newContext({ viewport: { width: 1280, height: 900 } });
    const page = await contexte.newPage();
    await page.goto(url);
    await page.getByTestId('champ-identifiant').waitFor();
    // 10,000 records per module, generated in the page and written in one transaction per store.
    await page.evaluate(
      async ([nom, tables, n]) => {
        const base = await new Promise<IDBDatabase>((ok, ko) => {
          const r = indexedDB.open(nom as string);
          r.onsuccess = () => ok(r.result);
          r.onerror = () => ko(r.error);
        });
        const types = ['Encaissement client (Campagne / Devis)', 'Achat impression / bâches / flyers', 'Cachet animateurs / graphistes'];
        const statuts = ['Brief reçu / Devis', 'Création en cours', 'En diffusion / Terrain', 'Livrée & Soldée'];
        for (const table of tables as string[]) {
          await new Promise<void>((ok, ko) => {
            const tx = base.transaction(table, 'readwrite');
            const store = tx.objectStore(table);
            for (let i = 0; i < (n as number); i++) {
              const jour = String((i % 28) + 1).padStart(2, '0');
              const mois = String((i % 12) + 1).padStart(2, '0');
              store.put({
                id: `${table}-${i}`,
                est_exemple: false,
                est_formation: false,
                version_enregistrement: 1,
                modifie_le: new Date(1_760_000_000_000 + i * 1000).toISOString(),
                date_operation: `${jour}/${mois}/2026`,
                type_operation: types[i % 3],
                montant: 1000 + (i % 97) * 500,
                nom_client: `Client ${i % 400}`,
                quantite: 1 + (i % 5),
                prix_unitaire: 25000,
                montant_total: (1 + (i % 5)) * 25000,
                reste_a_payer: (i % 3) * 10000,
                statut: table === 'caisse_agence' ? 'Validée' : statuts[i % 4],
                code_support: `STO-${i}`,
                designation: `Support ${i}`,
                quantite_stock: i % 50,
                seuil_alerte: 10,
              });
            }
            tx.oncomplete = () => ok();
            tx.onerror = () => ko(tx.error);
          });
        }
        base.close();
      },
      [NOM_BASE, TABLES, PAR_MODULE] as const,
    );
    await initialiser(page);
    await page.locator('[data-testid="graphique-statuts"] .quorix-graphique[data-dessine="oui"]').waitFor({ timeout: 120_000 });

    const accueilMs: number[] = [];
    const graphiquesMs: number[] = [];
    for (let i = 0; i < ESSAIS; i++) {
      await page.getByTestId('bouton-verrouiller').click();
      // One account: a text field; several: a list.
      const compte = page.getByTestId('login-identifiant');
      if ((await compte.evaluate((e) => e.tagName)) === 'SELECT') await compte.selectOption('proprietaire');
      else await compte.fill('proprietaire');
      await page.getByTestId('login-pin').fill(PIN_PROPRIETAIRE);
      // Times taken in the page: the PIN's submission, the dashboard's appearance, the charts drawn.
      const t = await page.evaluate(
        () =>
          new Promise<{ accueil: number; graphiques: number }>((ok) => {
            const debut = performance.now();
            let accueil = 0;
            const regarder = () => {
              if (!accueil && document.querySelector('[data-testid="accueil"]')) accueil = performance.now();
              const dessines = document.querySelectorAll(
                '[data-testid^="graphique-"] .quorix-graphique[data-dessine="oui"]',
              ).length;
              if (accueil && dessines === 3) ok({ accueil: accueil - debut, graphiques: performance.now() - accueil });
              else requestAnimationFrame(regarder);
            };
            (document.querySelector('[data-testid="bouton-deverrouiller"]') as HTMLButtonElement).click();
            requestAnimationFrame(regarder);
          }),
      );
      accueilMs.push(t.accueil);
      graphiquesMs.push(t.graphiques);
    }
    console.log(`${PAR_MODULE} fiches par module (${PAR_MODULE * TABLES.length} en tout)`);
    console.log(`PIN validé → tableau de bord : médiane ${mediane(accueilMs).toFixed(0)} ms (PBKDF2 compris)`);
    console.log(`tableau de bord → trois graphiques dessinés : médiane ${mediane(graphiquesMs).toFixed(0)} ms ; essais ${graphiquesMs.map((x) => x.toFixed(0)).join(', ')} ms`);
  });
}
