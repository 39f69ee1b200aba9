// The whole road with both devices in Chromium: the main device (through the host stand-in, whose
// LAN tool is the real server) invites a collaborator and shares over the LAN; the phone opens the
// invitation link at http://quorix-lan.test:PORT/ (plain http, no WebCrypto), personalises its
// access and creates a record, which the main device journals under the collaborator's name
// within a cycle. Sharing stops, the phone keeps working offline, sharing starts again on the same
// port and the queued change arrives once.
import type { BrowserContext } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { utiliserBanc } from '../support/banc.test-util';
import { creerHoteSimule, type HoteSimule } from '../support/hote-simule.test-util';
import { HOTE_LAN_TEST, argumentsHoteLan } from '../support/lan-dev.test-util';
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
  maitreChromium,
  rejoindreParInvitation,
  statutConnecte,
} from '../support/parcours-equipe.test-util';

const banc = utiliserBanc({ hotesLocaux: [HOTE_LAN_TEST] });
let hote: HoteSimule;
beforeAll(async () => {
  hote = await creerHoteSimule({ argumentsLan: argumentsHoteLan() });
});
afterAll(async () => {
  await hote?.fermer();
});

describe('main device and collaborator phone', () => {
  it('invite, join, create, journal under the collaborator; offline queue delivered once when sharing resumes', async () => {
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

      const mobile = await banc.navigateur.newContext({ viewport: { width: 390, height: 820 }, userAgent: AGENT_ANDROID });
      contextes.push(mobile);
      const tel = await mobile.newPage();
      await rejoindreParInvitation(tel, port, code, AWA);

      // A record created on the phone is the main device's own within a cycle, journalled as Awa's.
      await tel.getByTestId('bas-module1').click();
      await creerCampagne(tel, 'Quincaillerie Espoir');
      await expect.poll(async () => (await campagnesDe(maitre, 'Quincaillerie Espoir')).length, POLL).toBe(1);
      const [cree] = await campagnesDe(maitre, 'Quincaillerie Espoir');
      expect(await journalDe(maitre, String(cree!.id))).toEqual([['awa', 'CREATION']]);
      // The cycle that took it in handed the host that record alone, on top of the tables the
      // server held, not every table again.
      const publies = () => hote.appels.filter((a) => a.commande === 'maj_snapshot_wifi' || a.commande === 'appliquer_changements_wifi');
      await expect.poll(() => publies().some((a) => String(a.args.changementsJson ?? '').includes(String(cree!.id))), POLL).toBe(true);
      const apport = publies().find((a) => String(a.args.changementsJson ?? a.args.snapshotJson).includes(String(cree!.id)))!;
      expect(apport.commande).toBe('appliquer_changements_wifi');
      const changements = JSON.parse(String(apport.args.changementsJson)) as { changements: Record<string, { ecrire: { id: string }[]; supprimer: string[] }> };
      expect(changements).not.toHaveProperty('tables');
      expect(Object.values(changements.changements).flatMap((c) => [...c.ecrire.map((f) => f.id), ...c.supprimer])).toEqual([cree!.id]);
      expect(Object.values(changements.changements).flatMap((c) => c.ecrire)).toEqual([cree]);
      // The tables went whole once, with the start of sharing, whose answer named them.
      const depuisDemarrage = hote.appels.slice(hote.appels.findIndex((a) => a.commande === 'demarrer_serveur_wifi') + 1);
      expect(depuisDemarrage.filter((a) => a.commande === 'maj_snapshot_wifi' && String(a.args.snapshotJson).includes('"tables":'))).toEqual([]);

      // Sharing stops: the phone keeps working, the change waits and is counted.
      await arreterPartage(maitre);
      await creerCampagne(tel, 'Salon Élégance', MESSAGE_HORS_LIGNE);
      await expect.poll(() => tel.getByTestId('compteur-brouillons-wifi').textContent(), POLL).toBe('· 1 opération(s) en attente');

      // Sharing again, same port: the queue empties and the change arrives once.
      await demarrerPartage(maitre, port);
      await tel.getByTestId('compteur-brouillons-wifi').waitFor({ state: 'detached', ...POLL });
      await expect.poll(async () => (await campagnesDe(maitre, 'Salon Élégance')).length, POLL).toBe(1);
      const [horsLigne] = await campagnesDe(maitre, 'Salon Élégance');
      expect(await journalDe(maitre, String(horsLigne!.id))).toEqual([['awa', 'CREATION']]);
      await expect.poll(() => tel.getByTestId('statut-wifi-secondaire').textContent(), POLL).toBe(statutConnecte(AWA));
    } finally {
      await Promise.all(contextes.map((c) => c.close()));
    }
  }, 240_000);
});
