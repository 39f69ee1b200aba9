// The backup buttons in the real settings screen of the built interface (Chromium playing the
// main device): the back request and Escape close the dialog, a backup made after loading the
// samples restores them once erased, the counts follow, and the PIN in use still unlocks.
import type { BrowserContext, Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { utiliserBanc } from '../../support/banc.test-util';
import { creerHoteSimule, type HoteSimule } from '../../support/hote-simule.test-util';
import { initialiser, lireStore, PIN_PROPRIETAIRE } from '../../support/application.test-util';

const banc = utiliserBanc();
const POLL = { timeout: 30_000 };
const MODULES = ['campagnes_comm', 'tarifs_comm', 'stocks_supports', 'clients_prestataires', 'caisse_agence'];
let hote: HoteSimule;
let contexte: BrowserContext;
let page: Page;

beforeAll(async () => {
  hote = await creerHoteSimule();
  ({ contexte, page } = await hote.ouvrirPage(banc.navigateur, banc.url));
  await initialiser(page);
});
afterAll(async () => {
  await contexte?.close();
  await hote?.fermer();
});

async function total(): Promise<number> {
  let n = 0;
  for (const t of MODULES) n += (await lireStore(page, t)).length;
  return n;
}

async function ouvrirParametres(): Promise<void> {
  await page.getByTestId('bouton-parametres').click();
  await page.getByTestId('ecran-parametres').waitFor(POLL);
}

const message = () => page.getByTestId('message-parametres').innerText();
const modale = () => page.getByTestId('modal-sauvegarde');

describe('backup from the settings screen', () => {
  it('saves, restores erased samples, refreshes the counts, and leaves the PIN working', async () => {
    await page.getByTestId('charger-exemples-accueil').click();
    await expect.poll(total, POLL).toBeGreaterThan(0);
    const echantillons = await total();
    await ouvrirParametres();

    // The back request (a phone's back key) closes the dialog before it navigates; so does Escape.
    await page.getByTestId('btn-exporter-sauvegarde').click();
    await modale().waitFor(POLL);
    await page.evaluate(() => window.dispatchEvent(new CustomEvent('quorix-back')));
    await modale().waitFor({ state: 'detached', ...POLL });
    expect(await page.getByTestId('ecran-parametres').count()).toBe(1);
    await page.getByTestId('btn-exporter-sauvegarde').click();
    await page.getByTestId('input-phrase-sauvegarde').press('Escape');
    await modale().waitFor({ state: 'detached', ...POLL });

    await page.getByTestId('btn-exporter-sauvegarde').click();
    await page.getByTestId('input-phrase-sauvegarde').fill('sauvegarde du soir');
    await page.getByTestId('input-confirmation-sauvegarde').fill('sauvegarde du soir');
    await page.getByTestId('input-confirmation-sauvegarde').press('Enter');
    await expect.poll(message, POLL).toMatch(/^Sauvegarde chiffrée AES-256-GCM créée\. Fichier enregistré dans : .*\.quorix\.json/);
    const chemin = (await message()).replace(/^.*Fichier enregistré dans : /, '').split('\n')[0]!.trim();

    await page.getByTestId('btn-effacer-exemples').click();
    await expect.poll(total, POLL).toBe(0);

    await page.getByTestId('input-restaurer-sauvegarde').setInputFiles(chemin);
    await page.getByTestId('input-phrase-sauvegarde').fill('sauvegarde du soir');
    await page.getByTestId('confirmer-sauvegarde').click();
    await expect.poll(message, POLL).toContain(`Sauvegarde restaurée : 5 module(s), ${echantillons} fiche(s).`);
    expect(await total()).toBe(echantillons);

    // The accounts were left alone: the PIN in use still unlocks.
    await page.getByTestId('bouton-verrouiller').click();
    await page.getByTestId('ecran-connexion').waitFor(POLL);
    await page.getByTestId('login-pin').fill(PIN_PROPRIETAIRE);
    await page.getByTestId('bouton-deverrouiller').click();
    await page.getByTestId('accueil').waitFor(POLL);
    // The dashboard counts the restored records.
    await expect.poll(() => page.getByTestId('accueil').innerText(), POLL).toContain(String(echantillons));
  });
});
