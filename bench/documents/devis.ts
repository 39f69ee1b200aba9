// Issuing a campaign's quote in headless Chromium on the built interface, playing the main device
// through the host stand-in: click on "Devis PDF" to the saved file's message, the number given in
// the same batch as the campaign's new version. The first quote of a page loads the PDF builder;
// the next ones find it loaded. Against a baseline measured in the same run: the record sheet's
// "Exporter PDF" of another campaign (no numbering, builder loaded). With 1,000 and 10,000
// campaigns stored (the numbering reads them all once per first issue). Prints medians; never fails.
// Usage: node bench/lancer.mjs bench/documents/devis.ts
import type { Browser, Page } from 'playwright-core';
import type { HoteSimule } from '../../tests/browser/support/hote-simule.test-util';
import { initialiser, NOM_BASE } from '../../tests/browser/support/application.test-util';
import { avecBanc, avecHote, mediane } from '../banc';

const ESSAIS = 3;
const TAILLES = [1000, 10000];

function campagne(i: number) {
  const n = String(i).padStart(5, '0');
  return {
    id: `00000000-0000-4000-8000-0000000${n}`,
    op_uuid: `op-${n}`,
    cree_le: '2026-12-01T08:00:00.000Z',
    modifie_le: `2026-12-01T08:${String(i % 60).padStart(2, '0')}:00.000Z`,
    est_exemple: false,
    est_formation: false,
    version_enregistrement: 1,
    numero_dossier: `DOS-${n}`,
    date_commande: '01/12/2026',
    date_livraison: '05/12/2026',
    nom_client: `Client ${n}`,
    type_prestation: 'Conception graphique & Identité',
    intitule_campagne: 'Affichage 4x3',
    quantite: 2,
    prix_unitaire: 175000,
    montant_total: 350000,
    montant_verse: 210000,
    reste_a_payer: 140000,
    mode_paiement: 'Espèces',
    statut: 'Brief reçu / Devis',
  };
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
        const t = base.transaction(['campagnes_comm', 'clients_prestataires'], 'readwrite');
        for (const f of fiches) t.objectStore('campagnes_comm').put(f);
        t.objectStore('clients_prestataires').put({ id: 'contact-1', nom_complet: 'Client 00000', telephone: '+242 06 000 11 22', ville_quartier: 'Poto-Poto', est_exemple: false, est_formation: false });
        t.oncomplete = () => ok();
      });
      base.close();
    },
    { nomBase: NOM_BASE, fiches: Array.from({ length: nombre }, (_, i) => campagne(i)) },
  );
}

/** Clicks a button and measures until the module's message holds the text (a click from the page, timed there). */
async function cliquerJusquA(page: Page, testid: string, texte: string): Promise<number> {
  const fermer = page.getByTestId('message-info-module').getByRole('button', { name: 'Fermer' });
  if ((await fermer.count()) > 0) await fermer.click();
  return page.evaluate(
    ({ testid, texte }) =>
      new Promise<number>((ok) => {
        const t0 = performance.now();
        const bouton = document.querySelector<HTMLButtonElement>(`[data-testid="${testid}"]`)!;
        const attendre = () => {
          if (document.querySelector('[data-testid="message-info-module"]')?.textContent?.includes(texte)) ok(performance.now() - t0);
          else setTimeout(attendre, 5);
        };
        bouton.click();
        attendre();
      }),
    { testid, texte },
  );
}

async function ouvrir(page: Page, i: number) {
  await page.locator(`[data-id="${campagne(i).id}"] [data-action="ouvrir"]`).click();
  await page.getByTestId('document-devis').waitFor({ timeout: 60_000 });
}

async function mesurer(url: string, navigateur: Browser, hote: HoteSimule, taille: number) {
  const premiers: number[] = [];
  const suivants: number[] = [];
  const fiches: number[] = [];
  for (let essai = 0; essai < ESSAIS; essai++) {
    const contexte = await navigateur.newContext({ viewport: { width: 1280, height: 900 } });
    await hote.installer(contexte);
    const page = await contexte.newPage();
    await page.goto(url);
    await initialiser(page);
    await semer(page, taille);
    await page.getByTestId('nav-module1').click();
    await page.getByTestId('liste-module1').waitFor({ timeout: 60_000 });
    // The list shows the most recently modified first: these three are on its first screen.
    await ouvrir(page, 59);
    premiers.push(await cliquerJusquA(page, 'document-devis', 'Devis DEV-'));
    await page.getByTestId('btn-retour-vue-module').click();
    await ouvrir(page, 119);
    fiches.push(await cliquerJusquA(page, 'exporter-pdf-fiche-module1', 'Fichier enregistré'));
    suivants.push(await cliquerJusquA(page, 'document-devis', 'Devis DEV-'));
    await contexte.close();
  }
  const f = (v: number[]) => `median ${mediane(v).toFixed(0)} ms of ${v.map((x) => x.toFixed(0)).join(', ')}`;
  console.log(`${taille} campaigns — first quote of the page (builder loaded on this click): ${f(premiers)}`);
  console.log(`${taille} campaigns — next quote, click to saved file: ${f(suivants)}`);
  console.log(`${taille} campaigns — baseline, record sheet "Exporter PDF": ${f(fiches)}; quote / sheet ratio ${(mediane(suivants) / mediane(fiches)).toFixed(2)}`);
}

await avecBanc({}, async ({ url, navigateur }) => {
  await avecHote(async (hote) => {
    for (const taille of TAILLES) await mesurer(url, navigateur, hote, taille);
  });
});
