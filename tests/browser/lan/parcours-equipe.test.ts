// The whole road with both devices in Chromium: the main device (through the host stand-in, whose
// LAN tool is the real server) invites a collaborator and shares over the LAN; the phone opens the
// invitation link at http://quorix-lan.test:PORT/ (plain http, no WebCrypto), personalises its
// access and creates a record, which the main device journals under the collaborator's name
// within a cycle. Sharing stops, the phone keeps working offline, sharing starts again on the same
// port and the queued change arrives once.
import type { BrowserContext, Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { utiliserBanc } from '../support/banc';
import { creerHoteSimule, type HoteSimule } from '../support/hote-simule';
import { HOTE_LAN_TEST, argumentsHoteLan } from '../support/lan-dev';
import { initialiser, lireStore } from '../shell/outils';

const banc = utiliserBanc({ hotesLocaux: [HOTE_LAN_TEST] });
let hote: HoteSimule;
beforeAll(async () => {
  hote = await creerHoteSimule({ argumentsLan: argumentsHoteLan() });
});
afterAll(async () => {
  await hote?.fermer();
});

const POLL = { timeout: 40_000, interval: 200 };
const TABLE = 'campagnes_comm';
const AGENT_ANDROID = 'Mozilla/5.0 (Linux; Android 13; SM-A146B) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/120.0 Mobile Safari/537.36';

async function remplirCampagne(page: Page, client: string): Promise<void> {
  await page.getByTestId('champ-nom_client').fill(client);
  await page.getByTestId('champ-intitule_campagne').fill('Vitrine de Noël');
  await page.getByTestId('champ-quantite').fill('2');
  await page.getByTestId('champ-prix_unitaire').fill('50 000');
  await page.getByTestId('champ-montant_verse').fill('20000');
}

const journalDe = async (page: Page, id: string) =>
  (await lireStore<{ utilisateur: string; action: string; cible: string }>(page, 'journal')).filter((e) => e.cible === `${TABLE}:${id}`).map((e) => [e.utilisateur, e.action]);

describe('main device and collaborator phone', () => {
  it('invite, join, create, journal under the collaborator; offline queue delivered once when sharing resumes', async () => {
    const contextes: BrowserContext[] = [];
    try {
      const principal = await banc.navigateur.newContext({ viewport: { width: 1280, height: 900 } });
      contextes.push(principal);
      await hote.installer(principal);
      const maitre = await principal.newPage();
      await maitre.goto(banc.url);
      await initialiser(maitre);
      await maitre.getByTestId('nav-equipe').click();
      await maitre.getByTestId('collab-nom').fill('Awa Mbemba');
      await maitre.getByTestId('collab-id').fill('awa');
      await maitre.getByTestId('collab-mdp').fill('initial1');
      await maitre.getByTestId('collab-pin').fill('111222');
      await maitre.getByTestId('collab-role').selectOption('operateur');
      await maitre.getByTestId('btn-creer-collab').click();
      await expect.poll(() => maitre.getByTestId('message-equipe').textContent(), POLL).toMatch(/Invitation \d{6} valable/);
      const code = /Invitation (\d{6})/.exec((await maitre.getByTestId('message-equipe').textContent())!)![1]!;
      const bascule = maitre.getByTestId('btn-toggle-wifi');
      await bascule.click();
      await expect.poll(() => maitre.getByTestId('badge-serveur-wifi').textContent(), POLL).toMatch(/^Actif · http:\/\/[\d.]+:\d+$/);
      const port = Number(new URL((await maitre.getByTestId('badge-serveur-wifi').textContent())!.replace('Actif · ', '')).port);

      // The phone opens the invitation link as it would after scanning the QR code.
      const mobile = await banc.navigateur.newContext({ viewport: { width: 390, height: 820 }, userAgent: AGENT_ANDROID });
      contextes.push(mobile);
      const tel = await mobile.newPage();
      await tel.goto(`http://${HOTE_LAN_TEST}:${port}/rejoindre-equipe?invite=${code}`);
      expect(await tel.evaluate(() => [window.isSecureContext, typeof crypto.subtle])).toEqual([false, 'undefined']);
      await tel.getByTestId('btn-verifier-invitation-wifi').click();
      await tel.getByTestId('bloc-personnalisation-premier-acces').waitFor(POLL);
      await tel.getByTestId('wifi-login-mdp').fill('initial1');
      await tel.getByTestId('wifi-login-pin').fill('111222');
      await tel.getByTestId('wifi-new-mdp').fill('perso-77');
      await tel.getByTestId('wifi-new-mdp-confirm').fill('perso-77');
      await tel.getByTestId('wifi-new-pin').fill('654321');
      await tel.getByTestId('wifi-new-pin-confirm').fill('654321');
      await tel.getByTestId('btn-connexion-collaborateur-wifi').click();
      await tel.getByTestId('banniere-wifi-secondaire').waitFor(POLL);
      expect(await tel.getByTestId('statut-wifi-secondaire').textContent()).toBe('Connecté au Wi-Fi équipe · Awa Mbemba (Opérateur)');

      // A record created on the phone is the main device's own within a cycle, journalled as Awa's.
      await tel.getByTestId('bas-module1').click();
      await tel.getByTestId('ajouter-module1').click();
      await remplirCampagne(tel, 'Quincaillerie Espoir');
      await tel.getByTestId('bouton-enregistrer').click();
      await expect.poll(() => tel.getByTestId('message-info-module').innerText(), POLL).toContain('Enregistrement créé avec succès.');
      await expect.poll(async () => (await lireStore(maitre, TABLE)).filter((f) => f.nom_client === 'Quincaillerie Espoir').length, POLL).toBe(1);
      const cree = (await lireStore(maitre, TABLE)).find((f) => f.nom_client === 'Quincaillerie Espoir')!;
      expect(await journalDe(maitre, String(cree.id))).toEqual([['awa', 'CREATION']]);

      // Sharing stops: the phone keeps working, the change waits and is counted.
      await bascule.click();
      await expect.poll(() => maitre.getByTestId('badge-serveur-wifi').textContent(), POLL).toBe('Serveur Wi-Fi arrêté');
      await tel.getByTestId('ajouter-module1').click();
      await remplirCampagne(tel, 'Salon Élégance');
      await tel.getByTestId('bouton-enregistrer').click();
      await expect.poll(() => tel.getByTestId('message-info-module').innerText(), POLL).toContain('Hors ligne : opération mise en brouillon local');
      await expect.poll(() => tel.getByTestId('compteur-brouillons-wifi').textContent(), POLL).toBe('· 1 opération(s) en attente');

      // Sharing again, same port: the queue empties and the change arrives once.
      await bascule.click();
      await expect.poll(() => maitre.getByTestId('badge-serveur-wifi').textContent(), POLL).toMatch(new RegExp(`^Actif · http://[\\d.]+:${port}$`));
      await tel.getByTestId('compteur-brouillons-wifi').waitFor({ state: 'detached', ...POLL });
      await expect.poll(async () => (await lireStore(maitre, TABLE)).filter((f) => f.nom_client === 'Salon Élégance').length, POLL).toBe(1);
      const horsLigne = (await lireStore(maitre, TABLE)).find((f) => f.nom_client === 'Salon Élégance')!;
      expect(await journalDe(maitre, String(horsLigne.id))).toEqual([['awa', 'CREATION']]);
      await expect.poll(() => tel.getByTestId('statut-wifi-secondaire').textContent(), POLL).toBe('Connecté au Wi-Fi équipe · Awa Mbemba (Opérateur)');
    } finally {
      await Promise.all(contextes.map((c) => c.close()));
    }
  }, 240_000);
});
