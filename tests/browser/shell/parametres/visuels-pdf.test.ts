// A WebP logo chosen in the settings is stored as PNG and printed by the record sheet PDF, on a
// main device played through the host stand-in; the orientation block of the settings stores its
// choice with its message.
import type { Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { utiliserBanc } from '../../support/banc.test-util';
import { creerHoteSimule, type HoteSimule } from '../../support/hote-simule.test-util';
import { initialiser } from '../../support/application.test-util';
import { imageCanvas, lignesImages, lirePdf } from '../../support/images-pdf.test-util';

const banc = utiliserBanc();
let hote: HoteSimule;
beforeAll(async () => {
  hote = await creerHoteSimule();
});
afterAll(() => hote?.fermer());
const POLL = { timeout: 30_000 };

const message = (page: Page) => page.getByTestId('message-parametres').innerText();

describe('settings and documents', () => {
  it('a WebP logo prints in the record sheet PDF; orientations are chosen and reset', async () => {
    const { contexte, page } = await hote.ouvrirPage(banc.navigateur, banc.url);
    try {
      await initialiser(page);
      await page.getByTestId('bouton-parametres').click();
      await page.getByTestId('ecran-parametres').waitFor();

      await page.getByTestId('param-orientation-fiche-landscape').click();
      await expect.poll(() => message(page), POLL).toContain('Orientation des fiches individuelles enregistrée : Paysage.');
      await page.getByTestId('btn-reset-orientation').click();
      await expect.poll(() => message(page), POLL).toContain('Orientations recommandées rétablies (Portrait pour fiches, Paysage pour états et fiches vierges).');

      await page.getByTestId('import-logo').setInputFiles({ name: 'logo.webp', mimeType: 'image/webp', buffer: await imageCanvas(page, 'image/webp', 600, 300) });
      await expect.poll(() => message(page), POLL).toContain('Visuel importé et activé pour vos documents A4.');
      await page.getByTestId('btn-generer-exemples').click();
      await expect.poll(() => message(page), POLL).toContain('15 exemples créés.');

      await page.getByTestId('nav-module1').click();
      await page.locator('[data-id="ex-module1-1"] [data-action="ouvrir"]').click();
      await page.getByTestId('exporter-pdf-fiche-module1').click();
      await expect.poll(() => page.getByTestId('message-info-module').innerText(), POLL).toContain('Fichier enregistré dans');
      const appel = hote.appels.find((a) => a.commande === 'enregistrer_fichier_local' && /^module1-portrait-\d+\.pdf$/.test(String(a.args.nomFichier)));
      const pdf = lirePdf(await hote.lireFichier(String(appel!.args.nomFichier)));
      const images = lignesImages(pdf.images).filter((l) => l[2] === 'image');
      // The logo, 600 × 300 as imported.
      expect(images.map((l) => `${l[3]}x${l[4]}`)).toContain('600x300');
      expect(pdf.controle).toContain('No syntax or stream encoding errors found');
    } finally {
      await contexte.close();
    }
  }, 240_000);
});
