// A collaborator's phone against a real LAN server: Chromium opens http://quorix-lan.test:PORT/
// (plain http, no WebCrypto, like a phone on the agency's network) served by quorix-lan-dev, which
// plays the main device's LAN side. Join with a code, personalise, work online and offline.
import { pbkdf2Sync } from 'node:crypto';
import { afterEach, describe, expect, it } from 'vitest';
import type { BrowserContext, Page } from 'playwright-core';
import { utiliserBanc } from '../support/banc.test-util';
import { HOTE_LAN_TEST, ServeurLanDev, portLibre } from '../support/lan-dev.test-util';
import { AGENT_ANDROID, remplirCampagne } from '../support/parcours-equipe.test-util';
import { verifierAccessibilite } from '../support/application.test-util';

const POLL = { timeout: 30_000, interval: 100 };
const CODE = '482913';

const hacher = (secret: string, selHex: string) => pbkdf2Sync(secret, Buffer.from(selHex, 'hex'), 600_000, 32, 'sha256').toString('hex');

interface Compte {
  id: string;
  identifiant: string;
  nom_complet: string;
  role: string;
  actif: boolean;
  premier_acces: boolean;
  sel_hex: string;
  pin_hash_hex: string;
  mot_de_passe_hash_hex: string;
  [autre: string]: unknown;
}

function compte(identifiant: string, nom: string, role: string, pin: string, motDePasse: string, premierAcces: boolean, n: number): Compte {
  const sel = n.toString(16).padStart(2, '0').repeat(16);
  return {
    id: `c-${identifiant}`,
    identifiant,
    nom_affiche: nom,
    nom_complet: nom,
    role,
    actif: true,
    premier_acces: premierAcces,
    sel_hex: sel,
    pin_hash_hex: hacher(pin, sel),
    mot_de_passe_hash_hex: hacher(motDePasse, sel),
    cree_le: '2026-12-01T08:00:00.000Z',
  };
}

// Computed once: each hash takes a fraction of a second.
const AWA = compte('awa', 'Awa Mbemba', 'gestionnaire', '111111', 'initial1', true, 1);
const JEAN = compte('jean', 'Jean Okemba', 'operateur', '333333', 'jean-pass', false, 2);

function campagne(id: string, client: string, version = 1) {
  return {
    id,
    numero_dossier: `DOS-2026-${id}`,
    date_commande: '01/12/2026',
    date_livraison: '20/12/2026',
    nom_client: client,
    type_prestation: 'Conception graphique & Identité',
    mode_paiement: 'Espèces',
    statut: 'Création en cours',
    intitule_campagne: 'Affichage marché',
    quantite: 1,
    prix_unitaire: 100000,
    montant_verse: 0,
    op_uuid: `op-${id}-${version}`,
    version_enregistrement: version,
    cree_le: '2026-12-01T08:00:00.000Z',
    modifie_le: `2026-12-0${version}T08:00:00.000Z`,
    est_exemple: false,
    est_formation: false,
  };
}

function snapshot(o: { comptes?: Compte[]; campagnes?: unknown[] } = {}) {
  return {
    app_nom: 'QUORIX Réclamia Pro',
    app_version: '1.0.0',
    identifiant_paquet: 'com.quorix.reclamia',
    structure: { nomOrganisme: 'Studio Lumière' },
    comptes: o.comptes ?? [AWA, JEAN],
    invitations: [{ code: CODE, statut: 'active', expire_le_ms: Date.now() + 15 * 60_000, collaborateur_id: AWA.id, identifiant: AWA.identifiant }],
    tables: { campagnes_comm: o.campagnes ?? [campagne('r1', 'Boulangerie Moderne'), campagne('r2', 'Pharmacie du Port')] },
    tombstones: [],
  };
}

const banc = utiliserBanc({ hotesLocaux: [HOTE_LAN_TEST] });
let lan: ServeurLanDev | undefined;
let port: number;
const contextes: BrowserContext[] = [];

afterEach(async () => {
  await Promise.all(contextes.splice(0).map((c) => c.close()));
  await lan?.fermer();
  lan = undefined;
});

async function demarrerLan(s = snapshot()): Promise<ServeurLanDev> {
  const serveur = await ServeurLanDev.lancer();
  lan = serveur;
  port = await portLibre();
  const etat = await serveur.demarrer(port, s);
  expect(etat.actif).toBe(true);
  return serveur;
}

async function telephone(chemin = '/', largeur = 390, avantChargement?: (p: Page) => Promise<void>): Promise<Page> {
  const contexte = await banc.navigateur.newContext({ viewport: { width: largeur, height: 820 }, userAgent: AGENT_ANDROID });
  contextes.push(contexte);
  const page = await contexte.newPage();
  await avantChargement?.(page);
  await page.goto(`http://${HOTE_LAN_TEST}:${port}${chemin}`);
  return page;
}

const erreur = (page: Page) => page.getByTestId('erreur-rejoindre');
const statut = (page: Page) => page.getByTestId('statut-wifi-secondaire');
const lignes = (page: Page) => page.getByTestId('liste-module1').locator('[data-id]:not([hidden])');

/** First access from the invitation link: validate the code, personalise, reach the dashboard. */
async function premierAcces(page: Page): Promise<void> {
  expect(await page.getByTestId('wifi-input-code').inputValue()).toBe(CODE);
  await page.getByTestId('btn-verifier-invitation-wifi').click();
  await expect.poll(() => page.getByTestId('info-rejoindre').textContent(), POLL).toBe(
    'Invitation validée pour Awa Mbemba. Connectez-vous et personnalisez immédiatement votre mot de passe et votre PIN.',
  );
  expect(await page.getByTestId('wifi-login-identifiant').getAttribute('readonly')).not.toBeNull();
  await page.getByTestId('wifi-login-mdp').fill('initial1');
  await page.getByTestId('wifi-login-pin').fill('111111');
  await page.getByTestId('wifi-new-mdp').fill('perso-77');
  await page.getByTestId('wifi-new-mdp-confirm').fill('perso-77');
  await page.getByTestId('wifi-new-pin').fill('222222');
  await page.getByTestId('wifi-new-pin-confirm').fill('222222');
  await page.getByTestId('btn-connexion-collaborateur-wifi').click();
  await page.getByTestId('banniere-wifi-secondaire').waitFor(POLL);
}

/** Direct sign-in of an account that was personalised already. */
async function connexionDirecte(page: Page, identifiant: string, motDePasse: string, pin: string): Promise<void> {
  await page.getByTestId('onglet-connexion-directe').click();
  await page.getByTestId('wifi-login-identifiant').fill(identifiant);
  await page.getByTestId('wifi-login-mdp').fill(motDePasse);
  await page.getByTestId('wifi-login-pin').fill(pin);
  await page.getByTestId('btn-connexion-collaborateur-wifi').click();
  await page.getByTestId('banniere-wifi-secondaire').waitFor(POLL);
}

async function ouvrirModule1(page: Page): Promise<void> {
  await page.getByTestId('bas-module1').click();
  await page.getByTestId('module-module1').waitFor(POLL);
}

describe('collaborator phone against the LAN server', () => {
  it('joins with a code, personalises, saves online, queues offline and flushes when the server is back', async () => {
    const lan = await demarrerLan();
    const page = await telephone(`/rejoindre-equipe?invite=${CODE}`);
    // A phone on plain http: no secure context, no WebCrypto.
    expect(await page.evaluate(() => [window.isSecureContext, typeof crypto.subtle])).toEqual([false, 'undefined']);

    await premierAcces(page);
    expect(await statut(page).textContent()).toBe('Connecté au Wi-Fi équipe · Awa Mbemba (Gestionnaire)');
    expect(await page.evaluate(() => sessionStorage.getItem('quorix-wifi-secondary-token'))).toMatch(/^[0-9a-f]{64}$/);

    // The main device learns the new credentials (hashed with a fresh salt) and the used code.
    const tirage = await lan.tirer();
    const maj = tirage.comptes_maj!.find((c) => c.id === AWA.id)!;
    expect(maj.premier_acces).toBe(false);
    expect(maj.sel_hex).toMatch(/^[0-9a-f]{32}$/);
    expect(maj.sel_hex).not.toBe(AWA.sel_hex);
    expect(maj.pin_hash_hex).toBe(hacher('222222', maj.sel_hex as string));
    expect(maj.mot_de_passe_hash_hex).toBe(hacher('perso-77', maj.sel_hex as string));
    expect(tirage.invitations_maj!.find((i) => i.code === CODE)!.statut).toBe('consommee');
    const etat = await lan.commandeJson<{ sessions: Array<{ device_label: string }> }>('etat_serveur_wifi');
    expect(etat.sessions.map((s) => s.device_label)).toEqual(['Téléphone / Tablette Android']);

    // The main device's records, and a new one that reaches it.
    await ouvrirModule1(page);
    await expect.poll(() => lignes(page).count(), POLL).toBe(2);
    await page.getByTestId('ajouter-module1').click();
    await remplirCampagne(page, 'Quincaillerie Espoir');
    await page.getByTestId('bouton-enregistrer').click();
    await expect.poll(() => page.getByTestId('message-info-module').innerText(), POLL).toContain('Enregistrement créé avec succès.');
    await expect.poll(() => lignes(page).count(), POLL).toBe(3);
    const envoyees = (await lan.tirer()).mutations;
    expect(envoyees).toHaveLength(1);
    expect(envoyees[0]).toMatchObject({ type: 'upsert', table: 'campagnes_comm', utilisateur: 'awa', record: { nom_client: 'Quincaillerie Espoir', version_enregistrement: 1 } });

    // The main device stops sharing: the change waits on the phone, counted in the banner.
    await lan.arreter(port);
    await page.getByTestId('ajouter-module1').click();
    await remplirCampagne(page, 'Salon Élégance');
    await page.getByTestId('bouton-enregistrer').click();
    await expect
      .poll(() => page.getByTestId('message-info-module').innerText(), POLL)
      .toContain('Hors ligne : opération mise en brouillon local et sera synchronisée au retour du Wi-Fi.');
    await expect.poll(() => lignes(page).count(), POLL).toBe(4);
    expect(await statut(page).textContent()).toBe('Hors ligne (brouillons locaux actifs) · Awa Mbemba (Gestionnaire)· 1 opération(s) en attente');
    expect(await page.getByTestId('compteur-brouillons-wifi').textContent()).toBe('· 1 opération(s) en attente');
    const fileStockee = await page.evaluate(() => JSON.parse(localStorage.getItem('quorix-wifi-offline-queue') ?? '[]'));
    expect(fileStockee).toMatchObject([{ type: 'upsert', table: 'campagnes_comm', compte_id: AWA.id, record: { nom_client: 'Salon Élégance' } }]);

    // Sharing again on the same port: the queue leaves by itself and arrives once.
    await lan.demarrer(port, snapshot({ comptes: [maj as Compte, JEAN] }));
    await page.getByTestId('compteur-brouillons-wifi').waitFor({ state: 'detached', ...POLL });
    await expect.poll(() => statut(page).textContent(), POLL).toBe('Connecté au Wi-Fi équipe · Awa Mbemba (Gestionnaire)');
    const arrivees = (await lan.tirer()).mutations;
    expect(arrivees.map((m) => (m.record as { nom_client: string }).nom_client)).toEqual(['Salon Élégance']);
    expect(await page.evaluate(() => localStorage.getItem('quorix-wifi-offline-queue'))).toBe('[]');
  }, 180_000);

  it('a revoked session goes back to the join screen with the server text', async () => {
    const lan = await demarrerLan();
    const page = await telephone('/');
    await page.getByTestId('ecran-rejoindre-equipe').waitFor(POLL);
    await connexionDirecte(page, 'JEAN ', 'jean-pass', '333333');
    expect(await statut(page).textContent()).toBe('Connecté au Wi-Fi équipe · Jean Okemba (Opérateur)');
    const jeton = await page.evaluate(() => sessionStorage.getItem('quorix-wifi-secondary-token'));
    await lan.commande('revoquer_session_wifi', { token: jeton });
    await expect.poll(() => erreur(page).textContent(), POLL).toBe('Session révoquée par le Propriétaire.');
    expect(await page.evaluate(() => sessionStorage.getItem('quorix-wifi-secondary-token'))).toBeNull();
  });

  it('idle refreshes come back "not modified" across republishes of the same data; a change comes whole', async () => {
    const lan = await demarrerLan();
    const page = await telephone('/');
    const statuts: number[] = [];
    page.on('response', (r) => {
      if (new URL(r.url()).pathname === '/api/wifi/snapshot') statuts.push(r.status());
    });
    await page.getByTestId('ecran-rejoindre-equipe').waitFor(POLL);
    await connexionDirecte(page, 'JEAN ', 'jean-pass', '333333');
    await ouvrirModule1(page);
    await expect.poll(() => lignes(page).count(), POLL).toBe(2);

    // The main device publishes the same data again (its revision grows): still "not modified".
    await lan.publier(snapshot());
    const avant = statuts.length;
    await expect.poll(() => statuts.slice(avant).filter((s) => s === 304).length, POLL).toBeGreaterThanOrEqual(2);
    expect(statuts.slice(avant).every((s) => s === 304)).toBe(true);
    expect(await statut(page).textContent()).toBe('Connecté au Wi-Fi équipe · Jean Okemba (Opérateur)');

    await lan.publier(snapshot({ campagnes: [campagne('f-1', 'Boulangerie du Port'), campagne('f-2', 'Garage Central'), campagne('f-3', 'Pressing Lumière')] }));
    await expect.poll(() => lignes(page).count(), POLL).toBe(3);
    expect(statuts.at(-1)).toBe(200);
  }, 120_000);

  it('a direct sign-in of an account never personalised stops once and shows the first-access block', async () => {
    await demarrerLan();
    const page = await telephone('/');
    await page.getByTestId('onglet-connexion-directe').click();
    await page.getByTestId('wifi-login-identifiant').fill('awa');
    await page.getByTestId('wifi-login-mdp').fill('initial1');
    await page.getByTestId('wifi-login-pin').fill('111111');
    await page.getByTestId('btn-connexion-collaborateur-wifi').click();
    await expect
      .poll(() => erreur(page).textContent(), POLL)
      .toBe('Premier accès détecté : définissez votre nouveau mot de passe personnel et votre nouveau PIN à 6 chiffres ci-dessous.');
    await page.getByTestId('bloc-personnalisation-premier-acces').waitFor();
    await page.getByTestId('wifi-new-mdp').fill('perso-77');
    await page.getByTestId('wifi-new-mdp-confirm').fill('perso-77');
    await page.getByTestId('wifi-new-pin').fill('111111');
    await page.getByTestId('wifi-new-pin-confirm').fill('111111');
    await page.getByTestId('btn-connexion-collaborateur-wifi').click();
    await expect.poll(() => erreur(page).textContent(), POLL).toBe('Choisissez un PIN personnel différent du PIN initial.');
  });

  it('a 409 opens the conflict dialog: "theirs" sends nothing, "mine" is sent again over the main version it was shown', async () => {
    const lan = await demarrerLan();
    const page = await telephone('/', 1280);
    await connexionDirecte(page, 'jean', 'jean-pass', '333333');
    await page.getByTestId('nav-module1').click();
    await expect.poll(() => lignes(page).count(), POLL).toBe(2);

    // Jean edits r1 (version 1) while the main device publishes its own version 3.
    const modifier = async (client: string) => {
      await page.getByTestId('liste-module1').locator('[data-id="r1"]').getByTestId('modifier-ligne-module1').click();
      await page.getByTestId('champ-nom_client').fill(client);
      await lan.publier(snapshot({ campagnes: [campagne('r1', 'Version du maître', 3), campagne('r2', 'Pharmacie du Port')] }));
      await page.getByTestId('bouton-enregistrer').click();
      await page.getByTestId('modal-conflits-sync').waitFor(POLL);
    };

    await modifier('Version de Jean');
    await page.getByTestId('conflit-prendre-distant').click();
    await page.getByTestId('modal-conflits-sync').waitFor({ state: 'detached', ...POLL });
    expect((await lan.tirer()).mutations).toEqual([]);
    await expect.poll(() => page.getByTestId('liste-module1').locator('[data-id="r1"]').innerText(), POLL).toContain('Version du maître');

    // The list shows version 3 now; the main device moves on to version 5 meanwhile.
    await page.getByTestId('liste-module1').locator('[data-id="r1"]').getByTestId('modifier-ligne-module1').click();
    await page.getByTestId('champ-nom_client').fill('Jean tient à sa version');
    await lan.publier(snapshot({ campagnes: [campagne('r1', 'Encore le maître', 5), campagne('r2', 'Pharmacie du Port')] }));
    await page.getByTestId('bouton-enregistrer').click();
    await page.getByTestId('modal-conflits-sync').waitFor(POLL);
    await page.getByTestId('conflit-garder-local').click();
    await page.getByTestId('modal-conflits-sync').waitFor({ state: 'detached', ...POLL });
    const envoyees = (await lan.tirer()).mutations;
    expect(envoyees).toHaveLength(1);
    expect(envoyees[0]).toMatchObject({ type: 'upsert', utilisateur: 'jean', record: { id: 'r1', nom_client: 'Jean tient à sa version', version_enregistrement: 6 } });
    await expect.poll(() => page.getByTestId('liste-module1').locator('[data-id="r1"]').innerText(), POLL).toContain('Jean tient à sa version');
    expect(await page.evaluate(() => localStorage.getItem('quorix-conflits-wifi-v1'))).toBeNull();
  }, 180_000);

  it('a first access whose answer was lost says so and switches to the normal sign-in', async () => {
    await demarrerLan();
    const page = await telephone(`/rejoindre-equipe?invite=${CODE}`);
    // The main device takes the new credentials, but its answer never reaches the phone.
    await page.route('**/api/wifi/login', async (route) => {
      // Node cannot resolve the test name: the request goes to the same server by its address.
      await route.fetch({ url: route.request().url().replace(HOTE_LAN_TEST, '127.0.0.1') });
      await route.abort('connectionreset');
    });
    await page.getByTestId('btn-verifier-invitation-wifi').click();
    await page.getByTestId('info-rejoindre').waitFor(POLL);
    await page.getByTestId('wifi-login-mdp').fill('initial1');
    await page.getByTestId('wifi-login-pin').fill('111111');
    await page.getByTestId('wifi-new-mdp').fill('perso-77');
    await page.getByTestId('wifi-new-mdp-confirm').fill('perso-77');
    await page.getByTestId('wifi-new-pin').fill('222222');
    await page.getByTestId('wifi-new-pin-confirm').fill('222222');
    await page.getByTestId('btn-connexion-collaborateur-wifi').click();
    await expect
      .poll(() => erreur(page).textContent(), POLL)
      .toBe("Votre premier accès est déjà enregistré sur l'appareil maître : connectez-vous avec votre nouveau mot de passe et votre nouveau PIN personnels.");
    expect(await page.getByTestId('bloc-personnalisation-premier-acces').count()).toBe(0);
    await page.unroute('**/api/wifi/login');
    await page.getByTestId('wifi-login-mdp').fill('perso-77');
    await page.getByTestId('wifi-login-pin').fill('222222');
    await page.getByTestId('btn-connexion-collaborateur-wifi').click();
    await page.getByTestId('banniere-wifi-secondaire').waitFor(POLL);
  }, 180_000);

  it('five minutes without input end the session with its text', async () => {
    await demarrerLan();
    const page = await telephone('/', 390, (p) => p.clock.install());
    await connexionDirecte(page, 'jean', 'jean-pass', '333333');
    await page.clock.fastForward(5 * 60_000 + 16_000);
    await expect.poll(() => erreur(page).textContent(), POLL).toBe("Session Wi-Fi expirée après 5 minutes d'inactivité.");
    await page.getByTestId('ecran-rejoindre-equipe').waitFor();
  }, 180_000);

  it('the join screen at 390 px passes the accessibility check', async () => {
    await demarrerLan();
    const page = await telephone(`/rejoindre-equipe?invite=48a29b13c7`);
    await page.getByTestId('ecran-rejoindre-equipe').waitFor(POLL);
    // Digits only, at most six.
    expect(await page.getByTestId('wifi-input-code').inputValue()).toBe('482913');
    await verifierAccessibilite(page);
    await page.getByTestId('onglet-connexion-directe').click();
    await verifierAccessibilite(page);
  });
});
