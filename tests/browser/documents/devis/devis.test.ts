// A campaign's quote and invoice in Chromium on the built interface, playing the main device
// through the host stand-in: numbered on first issue and kept, saved as their files and read back
// with pdftotext, shown in the A4 viewer, the summary sent to the client's own WhatsApp, and a
// numbered campaign kept when its deletion is asked.
import { execFileSync } from 'node:child_process';
import { readdir } from 'node:fs/promises';
import { join } from 'node:path';
import type { Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { utiliserBanc } from '../../support/banc.test-util';
import { creerHoteSimule, type HoteSimule } from '../../support/hote-simule.test-util';
import { avecPageInitialisee, lireStore, NOM_BASE } from '../../support/application.test-util';

const banc = utiliserBanc();
let hote: HoteSimule;
beforeAll(async () => {
  hote = await creerHoteSimule();
});
afterAll(() => hote?.fermer());

const POLL = { timeout: 20_000 };
const DOSSIER_APP = 'QUORIX Reclamia Pro';
const AN = new Date().getFullYear();
const CLIENT = 'Supermarché Étoile Plus (Poto-Poto)';

const base = {
  op_uuid: 'op',
  cree_le: '2026-11-28T08:00:00.000Z',
  modifie_le: '2026-11-28T08:00:00.000Z',
  version_enregistrement: 1,
  est_exemple: false,
  est_formation: false,
};
const campagne = (n: number, extra: Record<string, unknown> = {}) => ({
  ...base,
  id: `00000000-0000-4000-8000-00000000000${n}`,
  op_uuid: `op-c${n}`,
  numero_dossier: `YQZ-CMP-00${n}`,
  date_commande: '28/11/2026',
  date_livraison: '05/12/2026',
  nom_client: CLIENT,
  type_prestation: 'Animation commerciale & Street marketing',
  intitule_campagne: 'Lancement Promo Fêtes',
  quantite: 2,
  prix_unitaire: 175000,
  montant_total: 350000,
  montant_verse: 210000,
  reste_a_payer: 140000,
  mode_paiement: 'MTN Mobile Money',
  statut: 'En diffusion / Terrain',
  observations: 'sono + tente 3x3 m réservées',
  ...extra,
});
const contact = {
  ...base,
  id: '00000000-0000-4000-8000-0000000000c1',
  code_contact: 'CLI-1',
  nom_complet: CLIENT,
  profil_contact: 'Client PME / Commerçant',
  telephone: '+242 06 000 11 22',
  ville_quartier: 'Poto-Poto, rue Mbaka',
  statut: 'Actif / Régulier',
};

const avecPage = (travail: (page: Page) => Promise<void>) => avecPageInitialisee(banc, hote, travail);

async function semer(page: Page, tables: Record<string, Record<string, unknown>[]>) {
  await page.evaluate(
    async ({ nomBase, tables }) => {
      const db = await new Promise<IDBDatabase>((ok, ko) => {
        const r = indexedDB.open(nomBase);
        r.onsuccess = () => ok(r.result);
        r.onerror = () => ko(r.error);
      });
      await new Promise<void>((ok, ko) => {
        const t = db.transaction(Object.keys(tables), 'readwrite');
        for (const [nom, fiches] of Object.entries(tables)) for (const f of fiches) t.objectStore(nom).put(f);
        t.oncomplete = () => ok();
        t.onerror = () => ko(t.error);
      });
      db.close();
    },
    { nomBase: NOM_BASE, tables },
  );
}

async function ouvrirCampagne(page: Page, n: number) {
  await page.getByTestId('nav-module1').click();
  await page.getByTestId('liste-module1').waitFor(POLL);
  await page.locator(`[data-id="${campagne(n).id}"] [data-action="ouvrir"]`).click();
  await page.getByTestId('fiche-module1').waitFor(POLL);
}

const fichiers = () => readdir(join(hote.documents, DOSSIER_APP)).catch(() => [] as string[]);
const texteDe = (nom: string) => execFileSync('pdftotext', ['-layout', join(hote.documents, DOSSIER_APP, nom), '-'], { encoding: 'utf8' }).replace(/[\u00a0\u202f]/g, ' ').replace(/\s+/g, ' ');

describe("a campaign's quote and invoice on the main device", () => {
  it('numbers on first issue and keeps the number, file and date; the invoice counts apart; the client gets the WhatsApp; a numbered campaign stays', () =>
    avecPage(async (page) => {
      await semer(page, { campagnes_comm: [campagne(1), campagne(2, { nom_client: 'Client de passage' })], clients_prestataires: [contact] });
      await ouvrirCampagne(page, 1);
      const message = page.getByTestId('message-info-module');

      await page.getByTestId('document-devis').click();
      const devis = `devis-DEV-${AN}-0001.pdf`;
      await expect.poll(fichiers, POLL).toContain(devis);
      await expect.poll(() => message.innerText(), POLL).toContain(`Devis DEV-${AN}-0001 : Fichier enregistré dans : ${hote.documents}`);
      const t = texteDe(devis);
      for (const attendu of [`DEVIS N° DEV-${AN}-0001`, CLIENT, 'Poto-Poto, rue Mbaka', 'Tél. : +242 06 000 11 22', 'Lancement Promo Fêtes 2 175 000 FCFA 350 000 FCFA', 'Arrêté le présent devis à la somme de trois cent cinquante mille francs CFA.', "Valable jusqu'au"]) {
        expect(t).toContain(attendu);
      }
      for (const interne of ['sono + tente', 'En diffusion']) expect(t).not.toContain(interne);
      await expect.poll(() => page.getByTestId('numeros-commerciaux').innerText(), POLL).toMatch(new RegExp(`^Devis DEV-${AN}-0001 du \\d\\d/\\d\\d/${AN} \\(valable jusqu'au .+\\) · Facture non émise$`));

      // Issued again: the same number and file, nothing written.
      await page.getByTestId('document-devis').click();
      await expect.poll(() => hote.appels.filter((a) => a.commande === 'enregistrer_fichier_local' && a.args.nomFichier === devis).length, POLL).toBe(2);
      await page.getByTestId('document-facture').click();
      const facture = `facture-FAC-${AN}-0001.pdf`;
      await expect.poll(fichiers, POLL).toContain(facture);
      const tf = texteDe(facture);
      for (const attendu of [`FACTURE N° FAC-${AN}-0001`, 'Total 350 000 FCFA', 'Déjà reçu 210 000 FCFA', 'Reste à payer 140 000 FCFA', 'Arrêtée la présente facture à la somme de trois cent cinquante mille francs CFA.']) {
        expect(tf).toContain(attendu);
      }
      expect((await fichiers()).filter((f) => /^(devis|facture)-/.test(f)).sort()).toEqual([devis, facture]);

      const stockee = (await lireStore(page, 'campagnes_comm')).find((f) => f.id === campagne(1).id)!;
      expect(stockee).toMatchObject({ numero_devis: `DEV-${AN}-0001`, numero_facture: `FAC-${AN}-0001`, version_enregistrement: 3, montant_total: 350000 });
      const journal = (await lireStore<{ action: string; details: string }>(page, 'journal')).filter((e) => e.action === 'NUMEROTATION_DOCUMENT').map((e) => e.details.split(';')[0]);
      expect(journal.sort()).toEqual([`numero=DEV-${AN}-0001`, `numero=FAC-${AN}-0001`]);

      // The summary goes to the client's own number from the directory.
      await page.getByRole('button', { name: 'WhatsApp' }).click();
      await expect.poll(() => hote.urlsOuvertes.at(-1) ?? '', POLL).toMatch(/^https:\/\/wa\.me\/242060001122\?text=/);

      await page.getByTestId('supprimer-fiche-module1').click();
      await expect.poll(() => message.innerText(), POLL).toContain(`Suppression refusée : YQZ-CMP-001 porte le devis DEV-${AN}-0001 et la facture FAC-${AN}-0001.`);
      expect(await page.getByRole('dialog').count()).toBe(0);

      // The next campaign takes the next quote number, here from the viewer, where it prints.
      await page.getByTestId('btn-retour-vue-module').click();
      await ouvrirCampagne(page, 2);
      await page.getByTestId('apercu-devis').click();
      const feuille = page.getByTestId('apercu-feuille-a4');
      await expect.poll(() => feuille.innerText(), POLL).toContain(`DEVIS N° DEV-${AN}-0002`);
      expect(await feuille.innerText()).toContain('Client de passage');
      expect(await feuille.innerText()).not.toContain('Tél. :');
      await page.getByTestId('apercu-telecharger-pdf').click();
      await expect.poll(fichiers, POLL).toContain(`devis-DEV-${AN}-0002.pdf`);
      await page.getByTestId('fermer-apercu').click();
      // Nobody to send it to: WhatsApp opens without a recipient, for the user to pick one.
      await page.getByRole('button', { name: 'WhatsApp' }).click();
      await expect.poll(() => hote.urlsOuvertes.at(-1) ?? '', POLL).toMatch(/^https:\/\/wa\.me\/\?text=/);
    }));
});
