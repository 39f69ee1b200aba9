// Two devices, one numbering: the main device (through the host stand-in, whose LAN tool is the
// real server) issues a quote, a collaborator's phone (plain http) asks for its campaign's quote,
// gets the provisional document, and the main device gives the next number when the request comes
// in; the phone then issues the numbered quote. Never one number twice.
import { execFileSync } from 'node:child_process';
import { mkdtempSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import type { BrowserContext, Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { NOM_BASE } from '../../support/application.test-util';
import { utiliserBanc } from '../../support/banc.test-util';
import { creerHoteSimule, type HoteSimule } from '../../support/hote-simule.test-util';
import { HOTE_LAN_TEST, argumentsHoteLan } from '../../support/lan-dev.test-util';
import {
  AGENT_ANDROID,
  AWA,
  POLL,
  campagnesDe,
  creerCampagne,
  demarrerPartage,
  initialiserProprietaire,
  inviterCollaborateur,
  maitreChromium,
  rejoindreParInvitation,
} from '../../support/parcours-equipe.test-util';

const banc = utiliserBanc({ hotesLocaux: [HOTE_LAN_TEST] });
let hote: HoteSimule;
beforeAll(async () => {
  hote = await creerHoteSimule({ argumentsLan: argumentsHoteLan() });
});
afterAll(async () => {
  await hote?.fermer();
});

const AN = new Date().getFullYear();
const telechargements = mkdtempSync(join(tmpdir(), 'quorix-devis-tel-'));

/** A campaign of the main device's own, written as the form would have. */
async function semerCampagne(page: Page, id: string, client: string) {
  await page.evaluate(
    async ({ nomBase, id, client }) => {
      const db = await new Promise<IDBDatabase>((ok, ko) => {
        const r = indexedDB.open(nomBase);
        r.onsuccess = () => ok(r.result);
        r.onerror = () => ko(r.error);
      });
      await new Promise<void>((ok, ko) => {
        const t = db.transaction(['campagnes_comm'], 'readwrite');
        t.objectStore('campagnes_comm').put({
          id,
          op_uuid: 'op-' + id,
          cree_le: '2026-12-01T08:00:00.000Z',
          modifie_le: '2026-12-01T08:00:00.000Z',
          version_enregistrement: 1,
          est_exemple: false,
          est_formation: false,
          numero_dossier: 'DOS-MAITRE',
          nom_client: client,
          intitule_campagne: 'Affichage 4x3',
          quantite: 1,
          prix_unitaire: 500000,
          montant_total: 500000,
          montant_verse: 0,
          reste_a_payer: 500000,
          statut: 'Brief reçu / Devis',
        });
        t.oncomplete = () => ok();
        t.onerror = () => ko(t.error);
      });
      db.close();
    },
    { nomBase: NOM_BASE, id, client },
  );
}

/** The phone's download of the file a click saves: its name and its text. */
async function telecharger(tel: Page, testid: string): Promise<{ nom: string; texte: string }> {
  const [d] = await Promise.all([tel.waitForEvent('download', POLL), tel.getByTestId(testid).click()]);
  const chemin = join(telechargements, d.suggestedFilename());
  await d.saveAs(chemin);
  return { nom: d.suggestedFilename(), texte: execFileSync('pdftotext', ['-layout', chemin, '-'], { encoding: 'utf8' }).replace(/\s+/g, ' ') };
}

describe('numbers given by the main device alone', () => {
  it('a phone asks, gets a provisional quote, then the next number once the main device took the request in', async () => {
    const contextes: BrowserContext[] = [];
    try {
      const principal = await banc.navigateur.newContext({ viewport: { width: 1280, height: 900 } });
      contextes.push(principal);
      await hote.installer(principal);
      const pageMaitre = await principal.newPage();
      await pageMaitre.goto(banc.url);
      const maitre = maitreChromium(pageMaitre);
      await initialiserProprietaire(maitre);
      await maitre.cliquer('nav-equipe');
      const code = await inviterCollaborateur(maitre, AWA);
      const port = await demarrerPartage(maitre);

      // The main device issues its own quote first.
      await semerCampagne(pageMaitre, 'maitre-1', 'Hôtel Léna');
      await pageMaitre.getByTestId('nav-module1').click();
      await pageMaitre.locator('[data-id="maitre-1"] [data-action="ouvrir"]').click();
      await pageMaitre.getByTestId('document-devis').click();
      await expect.poll(() => pageMaitre.getByTestId('numeros-commerciaux').innerText(), POLL).toContain(`Devis DEV-${AN}-0001`);

      const mobile = await banc.navigateur.newContext({ viewport: { width: 390, height: 820 }, userAgent: AGENT_ANDROID, acceptDownloads: true });
      contextes.push(mobile);
      const tel = await mobile.newPage();
      await rejoindreParInvitation(tel, port, code, AWA);
      await tel.getByTestId('bas-module1').click();
      await creerCampagne(tel, 'Quincaillerie Espoir');
      await expect.poll(async () => (await campagnesDe(maitre, 'Quincaillerie Espoir')).length, POLL).toBe(1);
      const [cree] = await campagnesDe(maitre, 'Quincaillerie Espoir');

      await tel.locator(`tr[data-id="${String(cree!.id)}"] td.quorix-cellule-reference`).click();
      await tel.getByTestId('fiche-module1').waitFor(POLL);
      const provisoire = await telecharger(tel, 'document-devis');
      expect(provisoire.nom).toBe(`devis-provisoire-${String(cree!.numero_dossier)}.pdf`);
      expect(provisoire.texte).toContain('Réf. : Numéro attribué à la synchronisation');
      expect(provisoire.texte).not.toMatch(/DEV-\d{4}-\d{4}/);
      await expect.poll(() => tel.getByTestId('message-info-module').innerText(), POLL).toContain('Numéro attribué à la synchronisation');

      // The main device gives the next number as the request comes in; the phone sees it at its refresh.
      await expect.poll(async () => (await campagnesDe(maitre, 'Quincaillerie Espoir'))[0]?.numero_devis, POLL).toBe(`DEV-${AN}-0002`);
      await expect.poll(() => tel.getByTestId('numeros-commerciaux').innerText(), POLL).toContain(`Devis DEV-${AN}-0002`);
      const numerote = await telecharger(tel, 'document-devis');
      expect(numerote.nom).toBe(`devis-DEV-${AN}-0002.pdf`);
      expect(numerote.texte).toContain(`DEVIS N° DEV-${AN}-0002`);
      expect(numerote.texte).toContain('Quincaillerie Espoir');

      const numeros = (await maitre.lireStore('campagnes_comm')).map((f) => f.numero_devis).filter(Boolean);
      expect(numeros.sort()).toEqual([`DEV-${AN}-0001`, `DEV-${AN}-0002`]);
      const journal = (await maitre.lireStore<{ utilisateur: string; action: string; cible: string }>('journal')).filter((e) => e.cible === `campagnes_comm:${String(cree!.id)}`).map((e) => `${e.utilisateur} ${e.action}`);
      // Created and asked by Awa, numbered by the main device.
      expect(journal).toEqual(expect.arrayContaining(['awa CREATION', 'awa MODIFICATION', 'proprietaire NUMEROTATION_DOCUMENT']));
    } finally {
      await Promise.all(contextes.map((c) => c.close()));
    }
  }, 240_000);
});
