// The home charts in Chromium on the built interface: they draw at phone, tablet and desktop
// widths, their tables hold the numbers computed here from the records put in the database, a
// bar opens the matching list filtered, samples alone are labelled as samples, and roles that
// may not read the cash book see none of it. "Rapport mensuel" saves the month's A4 report,
// checked with qpdf, pdfinfo and pdftotext.
import { execFileSync } from 'node:child_process';
import { describe, expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import { ajouterComptes, initialiser, seReconnecter, verifierAccessibilite } from '../support/application.test-util';
import { utiliserBanc } from '../support/banc.test-util';
import { ficheStockee, injecterFiches } from '../support/fiches-injectees.test-util';

const banc = utiliserBanc();
const POLL = { timeout: 15_000 };
/** The page's clock: 14 December 2026. */
const MAINTENANT = new Date('2026-12-14T09:00:00Z');
const NBSP = '\u00A0';
const fcfa = (n: number) => `${n < 0 ? '-' : ''}${String(Math.abs(n)).replace(/\B(?=(\d{3})+(?!\d))/g, NBSP)} FCFA`;

const ENTREE = 'Encaissement client (Campagne / Devis)';
const ABONNEMENT = 'Abonnement gestion page Facebook';
const ACHAT = 'Achat impression / bâches / flyers';
const CACHET = 'Cachet animateurs / graphistes';

const caisse = [
  ficheStockee({ numero_piece: 'CAI-1', date_operation: '03/12/2026', type_operation: ENTREE, montant: 300000, statut: 'Validée' }),
  ficheStockee({ numero_piece: 'CAI-2', date_operation: '10/12/2026', type_operation: ACHAT, montant: 120000, statut: 'Validée' }),
  ficheStockee({ numero_piece: 'CAI-3', date_operation: '20/11/2026', type_operation: CACHET, montant: 90000, statut: 'Validée' }),
  ficheStockee({ numero_piece: 'CAI-4', date_operation: '21/11/2026', type_operation: ABONNEMENT, montant: 40000, statut: 'Validée' }),
  ficheStockee({ numero_piece: 'CAI-5', date_operation: '05/01/2026', type_operation: ENTREE, montant: 75000, statut: 'Validée' }),
  // Left out: cancelled, and older than twelve months.
  ficheStockee({ numero_piece: 'CAI-6', date_operation: '04/12/2026', type_operation: ENTREE, montant: 999999, statut: 'Annulée' }),
  ficheStockee({ numero_piece: 'CAI-7', date_operation: '30/12/2025', type_operation: ENTREE, montant: 555555, statut: 'Validée' }),
];
const campagne = (numero: string, client: string, quantite: number, prix: number, verse: number, statut: string) => {
  const total = Math.max(0, quantite * prix);
  return ficheStockee({
    numero_dossier: numero,
    date_commande: '01/12/2026',
    date_livraison: '12/12/2026',
    nom_client: client,
    quantite,
    prix_unitaire: prix,
    montant_total: total,
    montant_verse: verse,
    reste_a_payer: Math.max(0, total - verse),
    statut,
  });
};
const campagnes = [
  campagne('DOS-1', 'Boutique Awa', 2, 100000, 50000, 'Création en cours'),
  campagne('DOS-2', 'Boutique Awa', 1, 60000, 0, 'En diffusion / Terrain'),
  campagne('DOS-3', 'Pharmacie du Lac', 1, 120000, 20000, 'En diffusion / Terrain'),
  campagne('DOS-4', 'Hôtel Léna', 1, 50000, 50000, 'Livrée & Soldée'),
];
const stocks = [
  ficheStockee({ code_support: 'STO-1', designation: 'Roll-up 85x200', quantite_stock: 2, seuil_alerte: 5, statut: 'Disponible' }),
  ficheStockee({ code_support: 'STO-2', designation: 'Bâche 4x3', quantite_stock: 30, seuil_alerte: 5, statut: 'Disponible' }),
];

async function accueil(largeur: number, fiches?: Record<string, Record<string, unknown>[]>): Promise<Page> {
  const contexte = await banc.navigateur.newContext({ viewport: { width: largeur, height: 900 }, locale: 'fr-FR', timezoneId: 'Africa/Brazzaville', acceptDownloads: true });
  const page = await contexte.newPage();
  await page.clock.setFixedTime(MAINTENANT);
  await page.goto(banc.url);
  await page.getByTestId('champ-identifiant').waitFor();
  if (fiches) await injecterFiches(page, fiches);
  await initialiser(page);
  return page;
}

/** Each body row of the chart's table as its cells' texts. */
const tableau = (page: Page, testid: string) =>
  page.getByTestId(testid).locator('table tbody tr').evaluateAll((trs) => trs.map((tr) => [...tr.children].map((c) => (c.textContent ?? '').trim())));
const seriesDessinees = async (page: Page, testid: string) => JSON.parse((await page.getByTestId(testid).getAttribute('data-series')) ?? 'null');
const dessine = (page: Page, testid: string) => page.getByTestId(testid).locator('.quorix-graphique[data-dessine="oui"] canvas').first().waitFor(POLL);

describe('home charts', () => {
  it('draw, and their tables hold the numbers of the records, the cash book direction included', async () => {
    const page = await accueil(1280, { caisse_agence: caisse, campagnes_comm: campagnes, stocks_supports: stocks });
    try {
      for (const id of ['graphique-tresorerie', 'graphique-creances', 'graphique-statuts']) await dessine(page, id);

      const mois = await tableau(page, 'graphique-tresorerie');
      expect(mois.map((l) => l[0])).toEqual(['janv. 2026', 'févr. 2026', 'mars 2026', 'avr. 2026', 'mai 2026', 'juin 2026', 'juil. 2026', 'août 2026', 'sept. 2026', 'oct. 2026', 'nov. 2026', 'déc. 2026']);
      expect(mois[0]).toEqual(['janv. 2026', fcfa(75000), fcfa(0), fcfa(75000)]);
      expect(mois[5]).toEqual(['juin 2026', fcfa(0), fcfa(0), fcfa(0)]);
      expect(mois[10]).toEqual(['nov. 2026', fcfa(40000), fcfa(90000), fcfa(-50000)]);
      expect(mois[11]).toEqual(['déc. 2026', fcfa(300000), fcfa(120000), fcfa(180000)]);
      // The chart draws the same numbers as its table.
      const series = await seriesDessinees(page, 'graphique-tresorerie');
      const nombre = (t: string) => Number(t.replace(/[^\d-]/g, ''));
      expect(series).toEqual({
        encaissements: mois.map((l) => nombre(l[1]!)),
        decaissements: mois.map((l) => nombre(l[2]!)),
        net: mois.map((l) => nombre(l[3]!)),
      });

      expect(await tableau(page, 'graphique-creances')).toEqual([
        ['Boutique Awa', '2', fcfa(210000)],
        ['Pharmacie du Lac', '1', fcfa(100000)],
      ]);
      expect(await seriesDessinees(page, 'graphique-creances')).toEqual({ reste: [210000, 100000] });
      expect(await tableau(page, 'graphique-statuts')).toEqual([
        ['Brief reçu / Devis', '0'],
        ['Création en cours', '1'],
        ['En diffusion / Terrain', '2'],
        ['Livrée & Soldée', '1'],
      ]);
      expect(await seriesDessinees(page, 'graphique-statuts')).toEqual({ nombre: [0, 1, 2, 1] });
      expect(await tableau(page, 'alertes-stock')).toEqual([['Roll-up 85x200', '2', '5']]);
      for (const id of ['graphique-tresorerie', 'graphique-creances', 'graphique-statuts', 'alertes-stock']) {
        expect(await page.getByTestId(id).locator('figcaption').innerText()).not.toContain('exemples');
      }
      await verifierAccessibilite(page);
    } finally {
      await page.context().close();
    }
  });

  it.each<[string, string, number, string, { recherche?: string; filtre?: string }, number]>([
    // The list shows the month's every operation, the cancelled one the chart leaves out included.
    ['a month bar opens the cash book searched on that month', 'graphique-tresorerie', 11 / 12 + 1 / 24, 'module5', { recherche: '/12/2026' }, 3],
    ['a client bar opens its campaigns', 'graphique-creances', 0.25, 'module1', { recherche: 'Boutique Awa' }, 2],
    ['a status bar opens the campaigns in that status', 'graphique-statuts', 2.5 / 4, 'module1', { filtre: 'En diffusion / Terrain' }, 2],
  ])('%s', async (_, testid, position, module, reglage, lignesAttendues) => {
    const page = await accueil(1280, { caisse_agence: caisse, campagnes_comm: campagnes, stocks_supports: stocks });
    try {
      await dessine(page, testid);
      const zone = page.getByTestId(testid).locator('.u-over');
      const boite = (await zone.boundingBox())!;
      await zone.click({ position: { x: boite.width * position, y: boite.height * 0.5 } });
      await page.getByTestId('module-' + module).waitFor(POLL);
      if (reglage.recherche) expect(await page.getByTestId('recherche-' + module).inputValue()).toBe(reglage.recherche);
      if (reglage.filtre) expect(await page.getByTestId('filtre-' + module).inputValue()).toBe(reglage.filtre);
      await expect.poll(() => page.getByTestId('liste-' + module).locator('[data-id]:not([hidden])').count(), POLL).toBe(lignesAttendues);
    } finally {
      await page.context().close();
    }
  });

  it.each([[390], [800]])('fit a %i px wide screen', async (largeur) => {
    const page = await accueil(largeur, { caisse_agence: caisse, campagnes_comm: campagnes, stocks_supports: stocks });
    try {
      for (const id of ['graphique-tresorerie', 'graphique-creances', 'graphique-statuts']) {
        await dessine(page, id);
        const [figure, canvas] = await Promise.all([
          page.getByTestId(id).boundingBox(),
          page.getByTestId(id).locator('canvas').first().boundingBox(),
        ]);
        expect(canvas!.x).toBeGreaterThanOrEqual(figure!.x);
        expect(canvas!.x + canvas!.width).toBeLessThanOrEqual(figure!.x + figure!.width + 1);
      }
      expect(await page.evaluate(() => document.documentElement.scrollWidth <= window.innerWidth)).toBe(true);
    } finally {
      await page.context().close();
    }
  });

  it('label samples alone as samples', async () => {
    const page = await accueil(1280);
    try {
      await page.getByTestId('charger-exemples-accueil').click();
      await expect.poll(() => page.getByTestId('graphique-tresorerie').locator('figcaption').innerText(), POLL).toContain('exemples');
      expect(await page.getByTestId('graphique-creances').locator('figcaption').innerText()).toContain('exemples');
      expect((await tableau(page, 'graphique-statuts')).reduce((s, l) => s + Number(l[1]), 0)).toBe(3);
    } finally {
      await page.context().close();
    }
  });

  it.each([
    ['gestionnaire', true],
    ['operateur', false],
    ['lecteur', false],
  ])('for a %s: shown %s', async (role, montres) => {
    const page = await accueil(1280, { caisse_agence: caisse });
    try {
      await ajouterComptes(page, [{ identifiant: 'equipier', role, actif: true, pin: '135790' }]);
      await seReconnecter(page, 'equipier', '135790');
      if (montres) await dessine(page, 'graphique-tresorerie');
      else {
        await page.getByTestId('acces-module1').waitFor();
        expect(await page.getByTestId('tableaux-accueil').count()).toBe(0);
      }
      expect(await page.getByTestId('graphique-tresorerie').count()).toBe(montres ? 1 : 0);
    } finally {
      await page.context().close();
    }
  });

  it('"Rapport mensuel" saves the chosen month as rapport-mensuel-AAAA-MM.pdf and shows it', async () => {
    const page = await accueil(1280, { caisse_agence: caisse, campagnes_comm: campagnes, stocks_supports: stocks });
    try {
      expect(await page.getByTestId('mois-rapport').inputValue()).toBe('2026-12');
      await page.getByTestId('mois-rapport').selectOption('2026-11');
      const [telechargement] = await Promise.all([page.waitForEvent('download', POLL), page.getByTestId('btn-rapport-mensuel').click()]);
      expect(telechargement.suggestedFilename()).toBe('rapport-mensuel-2026-11.pdf');
      await expect.poll(() => page.getByTestId('message-rapport').innerText(), POLL).toContain('rapport-mensuel-2026-11.pdf');
      const chemin = await telechargement.path();
      const outil = (commande: string, ...args: string[]) => execFileSync(commande, args, { encoding: 'utf8' });
      expect(outil('qpdf', '--check', chemin)).toContain('No syntax or stream encoding errors');
      expect(outil('pdfinfo', chemin)).toMatch(/Page size:\s+595\.28 x 841\.89 pts/);
      const texte = outil('pdftotext', '-layout', chemin, '-').replace(/\u00a0/g, ' ');
      expect(texte).toContain('RAPPORT MENSUEL — NOVEMBRE 2026');
      expect(texte).toContain('Mon Entreprise');
      expect(texte).toMatch(/novembre 2026\s+40 000 FCFA\s+90 000 FCFA\s+-50 000 FCFA/);
      expect(texte).toContain('Boutique Awa');
      expect(texte).toContain('Roll-up 85x200');
      // The viewer shows the same report.
      await expect.poll(() => page.getByText('RAPPORT MENSUEL — NOVEMBRE 2026').count(), POLL).toBeGreaterThan(0);
    } finally {
      await page.context().close();
    }
  });
});
