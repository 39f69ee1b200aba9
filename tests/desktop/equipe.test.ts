// The real desktop program under Xvfb is the main device; Chromium is a collaborator's phone at
// http://quorix-lan.test:PORT/ (mapped to 127.0.0.1: a plain-http page without WebCrypto). The
// owner invites from the team screen and switches sharing on; the phone joins with the code and
// a first access, and its new record is listed on the main device, journalled under the
// collaborator. Sharing stops, the phone edits the record offline (queued, counted), sharing
// starts again on the same port: the queue empties and the change arrives once.
import type { Browser, BrowserContext, Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { lancerChromium } from '../browser/support/chromium.test-util';
import { HOTE_LAN_TEST } from '../browser/support/lan-dev.test-util';
import {
  AGENT_ANDROID,
  AWA,
  MESSAGE_HORS_LIGNE,
  POLL,
  arreterPartage,
  campagnesDe,
  creerCampagne,
  demarrerPartage,
  initialiserProprietaire,
  inviterCollaborateur,
  journalDe,
  rejoindreParInvitation,
  statutConnecte,
  type AppareilMaitre,
} from '../browser/support/parcours-equipe.test-util';
import { maitreProgramme } from './support/appareil-maitre.test-util';
import { utiliserProgramme } from './support/banc.test-util';

const CYCLES_DE_GARDE_MS = 2 * 2000;

// The program's LAN server listens on loopback only and answers the phone's test name.
const programme = utiliserProgramme({ QUORIX_AUTOMATION_LAN_BIND: '127.0.0.1', QUORIX_AUTOMATION_LAN_HOST: HOTE_LAN_TEST });
let navigateur: Browser;
let contexte: BrowserContext;

// Registered after the program's hooks: Chromium starts once the program is open and closes first.
beforeAll(async () => {
  navigateur = await lancerChromium({ argsSupplementaires: [`--host-resolver-rules=MAP ${HOTE_LAN_TEST} 127.0.0.1`] });
  contexte = await navigateur.newContext({ viewport: { width: 390, height: 820 }, userAgent: AGENT_ANDROID });
});
afterAll(async () => {
  await contexte?.close();
  await navigateur?.close();
});

/** Opens a record from the phone's list and edits its amount paid. */
async function modifierMontantVerse(tel: Page, id: string, montant: string): Promise<void> {
  await tel.getByTestId('liste-module1').locator(`[data-id="${id}"] td`).nth(1).click();
  await tel.getByTestId('fiche-module1').waitFor(POLL);
  await tel.getByTestId('modifier-fiche-module1').click();
  await tel.getByTestId('champ-montant_verse').fill(montant);
  await tel.getByTestId('bouton-enregistrer').click();
}

const texteListe = (maitre: AppareilMaitre) => maitre.texte('liste-module1');

describe('desktop main device and collaborator phone', () => {
  it('join with a code, create on the phone, list and journal on the desktop; an offline edit arrives once', async () => {
    const maitre = maitreProgramme(programme.session);
    await initialiserProprietaire(maitre);
    await maitre.cliquer('nav-equipe');
    const code = await inviterCollaborateur(maitre, AWA);
    const port = await demarrerPartage(maitre);

    const tel = await contexte.newPage();
    await rejoindreParInvitation(tel, port, code, AWA);

    // A record created on the phone is listed in the desktop window, journalled as Awa's.
    await maitre.cliquer('nav-module1');
    await tel.getByTestId('bas-module1').click();
    await creerCampagne(tel, 'Quincaillerie Espoir');
    await expect.poll(() => texteListe(maitre), POLL).toContain('Quincaillerie Espoir');
    const [cree, ...autres] = await campagnesDe(maitre, 'Quincaillerie Espoir');
    expect(autres).toEqual([]);
    const id = String(cree!.id);
    expect(cree!.version_enregistrement).toBe(1);
    expect(await journalDe(maitre, id)).toEqual([['awa', 'CREATION']]);

    // Sharing stops: the phone edits the record anyway; the change waits, counted in the banner.
    await maitre.cliquer('nav-equipe');
    await arreterPartage(maitre);
    await modifierMontantVerse(tel, id, '50000');
    await expect.poll(() => tel.getByTestId('message-info-module').innerText(), POLL).toContain(MESSAGE_HORS_LIGNE);
    await expect.poll(() => tel.getByTestId('compteur-brouillons-wifi').textContent(), POLL).toBe('· 1 opération(s) en attente');
    expect((await campagnesDe(maitre, 'Quincaillerie Espoir'))[0]!.montant_verse).toBe(20000);

    // Sharing again on the same port: the queue empties and the edit arrives once.
    await demarrerPartage(maitre, port);
    await tel.getByTestId('compteur-brouillons-wifi').waitFor({ state: 'detached', ...POLL });
    await expect.poll(() => tel.getByTestId('statut-wifi-secondaire').textContent(), POLL).toBe(statutConnecte(AWA));
    await expect.poll(async () => (await campagnesDe(maitre, 'Quincaillerie Espoir'))[0]?.montant_verse, POLL).toBe(50000);
    expect(await tel.evaluate(() => localStorage.getItem('quorix-wifi-offline-queue'))).toBe('[]');
    // Two more of the main device's 2-second cycles: a second delivery would show by now.
    await new Promise((ok) => setTimeout(ok, CYCLES_DE_GARDE_MS));
    const [modifiee, ...doublons] = await campagnesDe(maitre, 'Quincaillerie Espoir');
    expect(doublons).toEqual([]);
    expect(modifiee!.version_enregistrement).toBe(2);
    expect(await journalDe(maitre, id)).toEqual([
      ['awa', 'CREATION'],
      ['awa', 'MODIFICATION'],
    ]);
  }, 300_000);
});
