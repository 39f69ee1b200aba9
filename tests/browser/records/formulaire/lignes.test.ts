// A campaign of several lines, and one taxed, typed in the form in Chromium on the built interface
// (main device through the host stand-in): the catalogue's fields follow the lines, a row left
// incomplete is refused, the tax comes from the settings, and the quote prints every line.
import { execFileSync } from 'node:child_process';
import { join } from 'node:path';
import type { Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { utiliserBanc } from '../../support/banc.test-util';
import { creerHoteSimule, type HoteSimule } from '../../support/hote-simule.test-util';
import { avecPageInitialisee, lireStore } from '../../support/application.test-util';

const banc = utiliserBanc();
let hote: HoteSimule;
beforeAll(async () => {
  hote = await creerHoteSimule();
});
afterAll(() => hote?.fermer());

const POLL = { timeout: 20_000 };
const AN = new Date().getFullYear();
const texteNormal = (t: string) => t.replace(/[\u00a0\u202f]/g, ' ').replace(/\s+/g, ' ');

const avecPage = (travail: (page: Page) => Promise<void>) => avecPageInitialisee(banc, hote, travail);

async function nouvelleCampagne(page: Page, client: string) {
  await page.getByTestId('nav-module1').click();
  await page.getByTestId('ajouter-module1').click();
  await page.getByTestId('champ-nom_client').fill(client);
  await page.getByTestId('champ-intitule_campagne').fill('Vitrine de Noël');
  await page.getByTestId('champ-montant_verse').fill('20000');
}

const campagneDe = async (page: Page, client: string) => (await lireStore(page, 'campagnes_comm')).find((f) => f.nom_client === client)!;

describe("a campaign's lines", () => {
  it('several lines: the fields follow them, an incomplete row is refused, the quote prints each line', () =>
    avecPage(async (page) => {
      await nouvelleCampagne(page, 'Pharmacie du Centre');
      await page.getByTestId('champ-quantite').fill('2');
      await page.getByTestId('champ-prix_unitaire').fill('50 000');
      await page.getByTestId('detailler-lignes').click();
      expect(await page.getByTestId('ligne-designation-0').inputValue()).toBe('Vitrine de Noël');
      await page.getByTestId('ligne-designation-1').fill('Pose en vitrine');
      await page.getByTestId('ligne-prix-1').fill('30 000');
      await expect.poll(() => page.getByTestId('totaux-lignes').innerText().then(texteNormal), POLL).toBe('Total 130 000 FCFA');
      // The catalogue's fields bill the lines: shown, not typed.
      expect(await page.getByTestId('champ-quantite').getAttribute('readonly')).not.toBeNull();
      expect(texteNormal(await page.getByTestId('champ-prix_unitaire').inputValue())).toBe('130 000');

      await page.getByTestId('ajouter-ligne').click();
      await page.getByTestId('bouton-enregistrer').click();
      await expect.poll(() => page.getByTestId('erreur-lignes_devis').innerText(), POLL).toBe('Ligne 3 : indiquez la désignation, un prix unitaire (0 ou plus).');
      await page.getByTestId('retirer-ligne-2').click();
      await page.getByTestId('bouton-enregistrer').click();
      await expect.poll(() => page.getByTestId('message-info-module').innerText(), POLL).toContain('Enregistrement créé avec succès.');

      const stockee = await campagneDe(page, 'Pharmacie du Centre');
      expect(stockee).toMatchObject({ quantite: 1, prix_unitaire: 130000, montant_total: 130000, montant_verse: 20000, reste_a_payer: 110000, taxe_devis: null });
      expect(stockee.lignes_devis).toEqual([
        { designation: 'Vitrine de Noël', quantite: 2, prix_unitaire: 50000 },
        { designation: 'Pose en vitrine', quantite: 1, prix_unitaire: 30000 },
      ]);

      await page.locator(`[data-id="${String(stockee.id)}"] [data-action="ouvrir"]`).click();
      await page.getByTestId('document-devis').click();
      const nom = `devis-DEV-${AN}-0001.pdf`;
      await expect.poll(() => page.getByTestId('message-info-module').innerText(), POLL).toContain(nom);
      const t = texteNormal(execFileSync('pdftotext', ['-layout', join(hote.documents, 'QUORIX Reclamia Pro', nom), '-'], { encoding: 'utf8' }));
      expect(t).toContain('Vitrine de Noël 2 50 000 FCFA 100 000 FCFA');
      expect(t).toContain('Pose en vitrine 1 30 000 FCFA 30 000 FCFA');
      expect(t).toContain('Total 130 000 FCFA');
      expect(t).toContain('cent trente mille francs CFA');
    }));

  it('a taxed agency: a new campaign starts taxed, its total is the total with tax, and its quote states the tax', () =>
    avecPage(async (page) => {
      await page.getByTestId('bouton-parametres').click();
      await page.getByTestId('param-assujettiTva').check();
      await page.getByTestId('param-tauxTva').fill('18');
      await page.getByTestId('btn-sauver-devis').click();
      await expect.poll(() => page.getByTestId('message-parametres').innerText(), POLL).toContain('Paramètres des devis et factures enregistrés.');

      await nouvelleCampagne(page, 'Hôtel Léna');
      expect(await page.getByTestId('taxe-campagne').isChecked()).toBe(true);
      await page.getByTestId('ligne-designation-0').fill('Affichage 4x3, un mois');
      await page.getByTestId('ligne-quantite-0').fill('2');
      await page.getByTestId('ligne-prix-0').fill('175 000');
      await expect.poll(() => page.getByTestId('totaux-lignes').innerText().then(texteNormal), POLL).toBe('Total HT 350 000 FCFA · TVA 18 % 63 000 FCFA · Total TTC 413 000 FCFA');
      await page.getByTestId('bouton-enregistrer').click();
      await expect.poll(() => page.getByTestId('message-info-module').innerText(), POLL).toContain('Enregistrement créé avec succès.');
      const stockee = await campagneDe(page, 'Hôtel Léna');
      expect(stockee).toMatchObject({ quantite: 1, prix_unitaire: 413000, montant_total: 413000, reste_a_payer: 393000, taxe_devis: { libelle: 'TVA', taux: 18 } });

      await page.locator(`[data-id="${String(stockee.id)}"] [data-action="ouvrir"]`).click();
      await page.getByTestId('document-facture').click();
      const nom = `facture-FAC-${AN}-0001.pdf`;
      await expect.poll(() => page.getByTestId('message-info-module').innerText(), POLL).toContain(nom);
      const t = texteNormal(execFileSync('pdftotext', ['-layout', join(hote.documents, 'QUORIX Reclamia Pro', nom), '-'], { encoding: 'utf8' }));
      for (const attendu of ['Affichage 4x3, un mois 2 175 000 FCFA 350 000 FCFA', 'Total HT 350 000 FCFA', 'TVA 18 % 63 000 FCFA', 'Total TTC 413 000 FCFA', 'Déjà reçu 20 000 FCFA', 'Reste à payer 393 000 FCFA', 'quatre cent treize mille francs CFA']) {
        expect(t).toContain(attendu);
      }
    }));
});
