// The shell's channel to the workspace in Chromium, on a main device played through the host
// stand-in: reopening the module already open from any starting view shows its list, the bottom
// bar follows, and the unsaved-changes guard still holds the next navigation; saved files and
// LAN commands go through the bridge.
import { readdir } from 'node:fs/promises';
import type { Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { utiliserBanc } from '../support/banc.test-util';
import { creerHoteSimule, type HoteSimule } from '../support/hote-simule.test-util';
import { initialiser } from '../support/application.test-util';

const banc = utiliserBanc();
let hote: HoteSimule;
beforeAll(async () => {
  hote = await creerHoteSimule();
});
afterAll(() => hote?.fermer());

const NOM_M1 = 'Commandes clients, campagnes publicitaires, affichage et règlements';
const POLL = { timeout: 15_000 };

async function avecPageHote(largeur: number, travail: (page: Page) => Promise<void>) {
  const { contexte, page } = await hote.ouvrirPage(banc.navigateur, banc.url, largeur, 800);
  try {
    await initialiser(page);
    await travail(page);
  } finally {
    await contexte.close();
  }
}

async function rouvrirModule1(page: Page) {
  await page.getByTestId('bouton-menu-mobile').click();
  await page.getByTestId('drawer-modules').getByRole('button', { name: NOM_M1 }).click();
}

const bas = (page: Page) => page.getByTestId('barre-navigation-bas');

describe('reopening the module already open', () => {
  // [starting view, how to reach it, whether the guard asks first]
  const departs: [string, (page: Page) => Promise<void>, boolean][] = [
    ['clean form', async (page) => page.getByTestId('ajouter-module1').click(), false],
    [
      'dirty form',
      async (page) => {
        await page.getByTestId('ajouter-module1').click();
        await page.getByTestId('champ-nom_client').fill('Boulangerie du Port');
      },
      true,
    ],
    [
      'open sheet',
      async (page) => {
        await page.getByTestId('btn-actions-ligne-module1').first().click();
        await page.getByRole('button', { name: 'Ouvrir la fiche détaillée' }).click();
      },
      false,
    ],
  ];

  it.each(departs)('from a %s, shows the list; the bottom bar follows; the guard still holds', (_nom, atteindre, demande) =>
    avecPageHote(390, async (page) => {
      await page.getByTestId('charger-exemples-accueil').click();
      await page.getByTestId('bas-module1').click();
      await page.getByTestId('liste-module1').waitFor(POLL);
      await atteindre(page);
      await page.getByTestId('liste-module1').waitFor({ state: 'detached', ...POLL });
      expect(await bas(page).isVisible()).toBe(false);

      await rouvrirModule1(page);
      if (demande) {
        await page.getByTestId('modal-protection-nav').waitFor(POLL);
        await page.getByTestId('modal-protection-nav').getByRole('button', { name: 'Quitter sans enregistrer' }).click();
      }
      await page.getByTestId('liste-module1').waitFor(POLL);
      await bas(page).waitFor(POLL);
      expect(await page.getByTestId('modal-protection-nav').count()).toBe(0);

      // A new form made dirty after the reset is still guarded.
      await page.getByTestId('ajouter-module1').click();
      await page.getByTestId('champ-nom_client').fill('Pharmacie Mavoungou');
      await page.getByTestId('bouton-menu-mobile').click();
      await page.getByTestId('drawer-modules').getByRole('button', { name: 'Tableau de bord' }).click();
      await page.getByTestId('modal-protection-nav').waitFor(POLL);
      await page.getByTestId('modal-protection-nav').getByRole('button', { name: 'Continuer la saisie' }).click();
      expect(await page.getByTestId('champ-nom_client').inputValue()).toBe('Pharmacie Mavoungou');
    }),
  );
});

describe('the bridge on a main device', () => {
  it('saves an exported CSV into the Documents folder and answers the LAN commands through the real tool', () =>
    avecPageHote(1280, async (page) => {
      await page.getByTestId('charger-exemples-accueil').click();
      await page.getByTestId('nav-module1').click();
      await page.getByTestId('csv-export-module1').click();
      await expect.poll(() => page.getByTestId('message-info-module').innerText(), POLL).toContain('Fichier enregistré dans : ' + hote.documents);
      const dossiers = await readdir(hote.documents);
      expect(dossiers).toEqual(['QUORIX Reclamia Pro']);
      const [nom] = await readdir(`${hote.documents}/${dossiers[0]}`);
      const csv = (await hote.lireFichier(nom!)).toString('utf8');
      expect(csv.split('\n').length).toBeGreaterThan(3);

      const etat = await page.evaluate(async () => JSON.parse(String(await window.quorixHote!.invoke('etat_serveur_wifi', {}))));
      expect(etat).toMatchObject({ actif: false });
      const refus = await page.evaluate(() => window.quorixHote!.invoke('ouvrir_url_externe', { url: 'https://exemple.test/' }).catch((e: Error) => e.message));
      expect(refus).toBe("Seule l'ouverture volontaire de WhatsApp ou des Pass officiels QUORIX est autorisée.");
    }));
});
