// A4 documents in Chromium on the built interface, playing the main device through the host
// stand-in: PDF files saved into the Documents folder, the print rendering's escaping, the A4
// viewer's pages, zoom and closing, and the alignment editor's stored choice and its effect.
import { execFileSync } from 'node:child_process';
import { readdir } from 'node:fs/promises';
import { join } from 'node:path';
import type { Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { utiliserBanc } from '../support/banc.test-util';
import { creerHoteSimule, type HoteSimule } from '../support/hote-simule.test-util';
import { avecPageInitialisee, NOM_BASE } from '../support/application.test-util';

const banc = utiliserBanc();
let hote: HoteSimule;
beforeAll(async () => {
  hote = await creerHoteSimule();
});
afterAll(() => hote?.fermer());

const POLL = { timeout: 20_000 };
const DOSSIER_APP = 'QUORIX Reclamia Pro';

const avecPage = (travail: (page: Page) => Promise<void>, largeur = 1280, hauteur = 900, tactile = false) =>
  avecPageInitialisee(banc, hote, travail, { largeur, hauteur, tactile });

/** Writes module 1 records (and optionally the organisation identity) straight into IndexedDB. */
async function semer(page: Page, fiches: Record<string, unknown>[], structure?: Record<string, unknown>) {
  await page.evaluate(
    async ({ nomBase, fiches, structure }) => {
      const base = await new Promise<IDBDatabase>((ok, ko) => {
        const r = indexedDB.open(nomBase);
        r.onsuccess = () => ok(r.result);
        r.onerror = () => ko(r.error);
      });
      await new Promise<void>((ok, ko) => {
        const t = base.transaction(['campagnes_comm', 'parametres'], 'readwrite');
        for (const f of fiches) t.objectStore('campagnes_comm').put(f);
        if (structure) t.objectStore('parametres').put({ cle: 'structure', valeur: structure });
        t.oncomplete = () => ok();
        t.onerror = () => ko(t.error);
      });
      base.close();
    },
    { nomBase: NOM_BASE, fiches, structure },
  );
}

function fiche(i: number, extra: Record<string, unknown> = {}) {
  const n = String(i).padStart(2, '0');
  return {
    id: `00000000-0000-4000-8000-0000000000${n}`,
    op_uuid: `op-${n}`,
    cree_le: `2026-12-01T08:00:${n}.000Z`,
    modifie_le: `2026-12-01T08:00:${n}.000Z`,
    version_enregistrement: 1,
    est_exemple: false,
    est_formation: false,
    numero_dossier: `DOS-${n}`,
    date_commande: '01/12/2026',
    date_livraison: '05/12/2026',
    nom_client: `Client ${n}`,
    type_prestation: 'Conception graphique & Identité',
    intitule_campagne: 'Lancement',
    quantite: 1,
    prix_unitaire: 100000,
    montant_total: 100000,
    montant_verse: 0,
    reste_a_payer: 100000,
    mode_paiement: 'Espèces',
    statut: 'Brief reçu / Devis',
    ...extra,
  };
}

async function ouvrirModule1(page: Page) {
  await page.getByTestId('nav-module1').click();
  await page.getByTestId('liste-module1').waitFor(POLL);
}

const pdfinfo = (chemin: string) => execFileSync('pdfinfo', [chemin], { encoding: 'utf8' });

describe('PDF files on the main device', () => {
  it('"Exporter PDF" on a record sheet and "Fiche vierge" save their files in the Documents application folder', () =>
    avecPage(async (page) => {
      await semer(page, [fiche(1), fiche(2)]);
      await ouvrirModule1(page);
      await page.locator('[data-id="00000000-0000-4000-8000-000000000001"] [data-action="ouvrir"]').click();
      await page.getByTestId('exporter-pdf-fiche-module1').click();
      const message = page.getByTestId('message-info-module');
      await expect.poll(() => message.innerText(), POLL).toContain('(Portrait (A4 vertical))');
      expect(await message.innerText()).toContain('Fichier enregistré dans : ' + hote.documents);
      const fichiers = await readdir(join(hote.documents, DOSSIER_APP));
      const nom = fichiers.find((f) => /^module1-portrait-\d{13}\.pdf$/.test(f));
      expect(nom).toBeDefined();
      expect((await hote.lireFichier(nom!)).subarray(0, 5).toString()).toBe('%PDF-');
      expect(pdfinfo(join(hote.documents, DOSSIER_APP, nom!))).toMatch(/Page size:\s+595\.28 x 841\.89 pts/);

      await page.getByTestId('btn-retour-vue-module').click();
      await page.getByTestId('fiche-vierge-module1').click();
      await expect.poll(() => readdir(join(hote.documents, DOSSIER_APP)), POLL).toContain('fiche-vierge-module1-landscape.pdf');
      expect(pdfinfo(join(hote.documents, DOSSIER_APP, 'fiche-vierge-module1-landscape.pdf'))).toMatch(/Page size:\s+841\.89 x 595\.28 pts/);
      await expect.poll(() => message.innerText(), POLL).toContain('(Paysage (A4 horizontal))');
    }));
});

describe('print rendering', () => {
  it('escapes a cell holding markup; a planted logo value yields no attribute and runs no script', () =>
    avecPage(async (page) => {
      const planted = 'data:image/png;base64,iVBORw0KGgo" onerror="window.__pirate=1';
      await semer(page, [fiche(1, { nom_client: '<b>x</b>' })], {
        nomOrganisme: 'Agence <i>Test</i>',
        afficherLogo: true,
        logoDataUrl: planted,
      });
      await page.reload();
      await page.getByTestId('accueil').waitFor(POLL);
      // Keeps the print frame's page as written, before printing ends and removes it.
      await page.evaluate(() => {
        const w = window as unknown as { __impressions: string[] };
        w.__impressions = [];
        new MutationObserver((lots) => {
          for (const l of lots) for (const n of l.addedNodes) if (n instanceof HTMLIFrameElement) w.__impressions.push(n.srcdoc);
        }).observe(document.body, { childList: true });
      });
      await ouvrirModule1(page);
      await page.locator('[data-action="ouvrir"]').first().click();
      await page.getByTestId('imprimer-fiche-module1').click();
      await expect.poll(() => page.evaluate(() => (window as unknown as { __impressions: string[] }).__impressions.length), POLL).toBe(1);
      const bilan = await page.evaluate(() => {
        const html = (window as unknown as { __impressions: string[] }).__impressions[0]!;
        const doc = new DOMParser().parseFromString(html, 'text/html');
        return {
          gras: doc.querySelectorAll('td b, .org i').length,
          cellules: [...doc.querySelectorAll('td')].map((td) => td.textContent),
          org: doc.querySelector('.org')?.textContent,
          images: doc.querySelectorAll('img').length,
          attributsOnerror: doc.querySelectorAll('[onerror]').length,
          scripts: doc.querySelectorAll('script').length,
          pirate: (window as unknown as { __pirate?: number }).__pirate,
          sandbox: document.querySelector('iframe[data-testid="cadre-impression"]')?.getAttribute('sandbox') ?? 'retiré',
        };
      });
      expect(bilan.gras).toBe(0);
      expect(bilan.cellules).toContain('<b>x</b>');
      expect(bilan.org).toBe('Agence <i>Test</i>');
      expect(bilan).toMatchObject({ images: 0, attributsOnerror: 0, scripts: 0, pirate: undefined });
      expect(bilan.sandbox).not.toContain('allow-scripts');
      await expect.poll(() => page.getByTestId('message-info-module').innerText(), POLL).toContain("Aperçu d'impression A4 envoyé vers l'imprimante. (Portrait (A4 vertical))");
    }));
});

describe('the A4 viewer', () => {
  it('17 portrait records make two pages, totals and signature on page 2; zoom clamps; Escape closes it and the workspace is intact', () =>
    avecPage(async (page) => {
      await semer(page, Array.from({ length: 17 }, (_, i) => fiche(i + 1)));
      await ouvrirModule1(page);
      await page.getByTestId('recherche-module1').fill('Client');
      await page.getByTestId('orientation-liste-portrait').click();
      await page.getByTestId('apercu-liste-module1').click();
      const v = page.getByTestId('visualiseur-a4-interne');
      await v.waitFor(POLL);
      expect(await v.getAttribute('data-pdf-source')).toBe('a4-proportionnel');
      expect(await page.getByTestId('doc-page-ind').innerText()).toBe('Page 1 / 2');
      expect(await page.getByTestId('doc-page-prec').isDisabled()).toBe(true);
      expect(await page.getByTestId('apercu-signature').count()).toBe(0);
      expect(await v.innerText()).not.toContain('TOTAL (17)');
      await page.getByTestId('doc-page-suiv').click();
      expect(await page.getByTestId('doc-page-ind').innerText()).toBe('Page 2 / 2');
      expect(await page.getByTestId('doc-page-suiv').isDisabled()).toBe(true);
      expect(await page.getByTestId('apercu-signature').count()).toBe(1);
      expect(await v.innerText()).toContain('TOTAL (17)');
      expect(await page.getByTestId('apercu-feuille-a4').innerText()).toContain('A4 Portrait · Page 2 / 2');

      for (let i = 0; i < 9; i++) await page.getByTestId('doc-zoom-moins').click();
      expect(await page.getByTestId('doc-zoom-pct').innerText()).toBe('20 %');
      for (let i = 0; i < 20; i++) await page.getByTestId('doc-zoom-plus').click();
      expect(await page.getByTestId('doc-zoom-pct').innerText()).toBe('200 %');

      // The orientation switch is remembered and the viewer comes back on page 1, in landscape.
      await page.getByTestId('orientation-apercu-landscape').click();
      await expect.poll(() => page.getByTestId('apercu-feuille-a4').innerText(), POLL).toContain('A4 Paysage · Page 1 / 2');
      expect(await page.evaluate(() => JSON.parse(localStorage.getItem('quorix-doc-orientation-v1')!).liste)).toBe('landscape');

      await page.keyboard.press('Escape');
      await v.waitFor({ state: 'detached', ...POLL });
      expect(await page.getByTestId('recherche-module1').inputValue()).toBe('Client');
      expect(await page.getByTestId('liste-module1').isVisible()).toBe(true);
    }));
});

describe('the A4 viewer on a phone', () => {
  /** Each toolbar: its rows of controls, its overflow, and the controls smaller than 44 px or without a name. */
  function mesurerBarres(page: Page) {
    return page.evaluate(() => {
      const barres = ['.quorix-visualiseur-barre', '.quorix-visualiseur-controles', '.quorix-visualiseur-actions'].map((sel) => {
        const barre = document.querySelector<HTMLElement>(sel)!;
        const controles = [...barre.querySelectorAll<HTMLElement>('button, [data-testid="doc-zoom-pct"], [data-testid="doc-page-ind"]')];
        const rangees = new Set(controles.map((c) => Math.round(c.getBoundingClientRect().top + c.getBoundingClientRect().height / 2)));
        return { sel, rangees: rangees.size, deborde: barre.scrollWidth > barre.clientWidth };
      });
      const defauts = [...document.querySelectorAll<HTMLElement>('[data-testid="visualiseur-a4-interne"] button')].flatMap((b) => {
        const r = b.getBoundingClientRect();
        const nom = (b.getAttribute('aria-label') ?? b.textContent ?? '').trim();
        return [...(r.width < 43.5 || r.height < 43.5 ? [`${nom || b.dataset.testid} ${Math.round(r.width)}×${Math.round(r.height)}`] : []), ...(nom ? [] : [`${b.dataset.testid} sans nom`])];
      });
      const part = document.querySelector('.quorix-visualiseur-scene')!.getBoundingClientRect().height / window.innerHeight;
      return { barres, defauts, part };
    });
  }

  it.each([
    ['upright, 390 × 844', 390, 844],
    ['small, 360 × 640', 360, 640],
    ['held sideways, 844 × 390', 844, 390],
  ])('%s: one row per toolbar, named 44 px pictograms, at least 70 percent of the height for the page', (_, largeur, hauteur) =>
    avecPage(
      async (page) => {
        await semer(page, Array.from({ length: 17 }, (_, i) => fiche(i + 1)));
        await page.getByTestId('acces-module1').click();
        await page.getByTestId('liste-module1').waitFor(POLL);
        await page.getByTestId('btn-outils-mobile').click();
        await page.getByTestId('apercu-liste-module1').click();
        await page.getByTestId('visualiseur-a4-interne').waitFor(POLL);

        const m = await mesurerBarres(page);
        expect(m.barres.filter((b) => b.rangees !== 1 || b.deborde)).toEqual([]);
        expect(m.defauts).toEqual([]);
        expect(m.part).toBeGreaterThanOrEqual(0.7);
        // The words stay the controls' names; the page indicator keeps its text.
        expect(await page.getByRole('button', { name: 'Largeur' }).getAttribute('data-testid')).toBe('doc-zoom-fit');
        expect(await page.getByRole('button', { name: 'Enregistrer PDF' }).getAttribute('data-testid')).toBe('apercu-telecharger-pdf');
        expect(await page.getByTestId('doc-page-ind').textContent()).toBe('Page 1 / 2');
        await page.getByRole('button', { name: 'Suiv.' }).click();
        expect(await page.getByTestId('doc-page-ind').textContent()).toBe('Page 2 / 2');
        // Full screen keeps the page its share.
        await page.getByRole('button', { name: 'Plein écran' }).click();
        expect((await mesurerBarres(page)).part).toBeGreaterThanOrEqual(0.7);
      },
      largeur,
      hauteur,
      largeur > hauteur,
    ),
  );
});

describe('the alignment editor', () => {
  it('"Droite" on one cell stores that cell only and the table and the viewer follow it', () =>
    avecPage(async (page) => {
      await semer(page, [fiche(1), fiche(2)]);
      await ouvrirModule1(page);
      const bascule = page.getByTestId('alignement-cellules-module1');
      await bascule.click();
      await page.getByTestId('barre-alignement-cellules').waitFor(POLL);
      const id2 = '00000000-0000-4000-8000-000000000002';
      const rangee = page.locator(`[data-id="${id2}"]`);
      await rangee.getByText('Client 02').click();
      const rang = await page.evaluate((id) => [...document.querySelectorAll('[data-id]')].findIndex((e) => (e as HTMLElement).dataset.id === id) + 1, id2);
      expect(await page.getByTestId('align-cible-label').innerText()).toBe(`Ligne ${rang} · Client / PME`);
      await page.getByTestId('align-portee-cellule').click();
      await page.getByTestId('align-h-right').click();

      const stocke = await page.evaluate(() => JSON.parse(localStorage.getItem('quorix-table-align-v1')!));
      expect(stocke).toEqual({ module1: { densiteGlobale: 'normal', colonnes: {}, cellules: { [`${id2}::nom_client`]: { h: 'right' } } } });
      expect(await bascule.innerText()).toBe('Alignement (1)');
      const classe = (id: string) => page.locator(`[data-id="${id}"] [role="cell"]`).nth(3).getAttribute('class');
      expect(await classe(id2)).toContain('quorix-aligne-right');
      expect(await classe('00000000-0000-4000-8000-000000000001')).toContain('quorix-aligne-left');

      await bascule.click();
      await page.getByTestId('apercu-liste-module1').click();
      const alignements = await page.getByTestId('apercu-feuille-a4').evaluate((f) =>
        [...f.querySelectorAll('tbody tr')].map((tr) => ({
          client: tr.children[2]?.textContent,
          h: (tr.children[2] as HTMLElement).style.textAlign,
        })),
      );
      expect(alignements).toContainEqual({ client: 'Client 02', h: 'right' });
      expect(alignements).toContainEqual({ client: 'Client 01', h: 'left' });
      await page.getByTestId('fermer-apercu').click();

      await bascule.click();
      await page.getByTestId('align-reset').click();
      expect(await bascule.innerText()).toBe('Alignement');
      expect(await classe(id2)).toContain('quorix-aligne-left');
    }));
});
