// Steps of the team road shared by the tests where a collaborator's phone (Chromium on a plain-http
// page) works with a main device, whether that device is Chromium with the host stand-in or the
// real desktop program: invite from the team screen, switch sharing, join with the link and a
// first access, create and edit a record on the phone, read what the main device stored.
import type { Page } from 'playwright-core';
import { expect } from 'vitest';
import { PIN_PROPRIETAIRE, lireStore } from './application.test-util';
import { HOTE_LAN_TEST } from './lan-dev.test-util';

/** Generous: the machine is shared and loaded; nothing here measures speed. */
export const POLL = { timeout: 40_000, interval: 200 };
export const TABLE_CAMPAGNES = 'campagnes_comm';
export const AGENT_ANDROID =
  'Mozilla/5.0 (Linux; Android 13; SM-A146B) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/120.0 Mobile Safari/537.36';

/** What the steps need from a main device, whatever drives it. */
export interface AppareilMaitre {
  /** Waits for the element, then clicks it. */
  cliquer(testid: string): Promise<void>;
  remplir(testid: string, valeur: string): Promise<void>;
  choisir(testid: string, valeur: string): Promise<void>;
  /** The element's text; null while it is absent. */
  texte(testid: string): Promise<string | null>;
  /** Every entry of one of the interface's IndexedDB stores. */
  lireStore<T = Record<string, unknown>>(store: string): Promise<T[]>;
}

export interface Collaborateur {
  nom: string;
  identifiant: string;
  role: string;
  libelleRole: string;
  motDePasse: string;
  pin: string;
  /** The personal secrets chosen at first access. */
  nouveauMotDePasse: string;
  nouveauPin: string;
}

export const AWA: Collaborateur = {
  nom: 'Awa Mbemba',
  identifiant: 'awa',
  role: 'operateur',
  libelleRole: 'Opérateur',
  motDePasse: 'initial1',
  pin: '111222',
  nouveauMotDePasse: 'perso-77',
  nouveauPin: '654321',
};

/** The banner status of a signed-in phone whose main device answers. */
export const statutConnecte = (c: Collaborateur) => `Connecté au Wi-Fi équipe · ${c.nom} (${c.libelleRole})`;

/** Creates the owner from the first step of the wizard (the owner is then signed in). */
export async function initialiserProprietaire(maitre: AppareilMaitre, identifiant = 'proprietaire', pin = PIN_PROPRIETAIRE): Promise<void> {
  await maitre.remplir('champ-identifiant', identifiant);
  await maitre.remplir('champ-pin', pin);
  await maitre.cliquer('bouton-creer-proprietaire');
  await expect.poll(() => maitre.texte('accueil'), POLL).not.toBeNull();
}

/** Creates the collaborator on the team screen (already open); returns the invitation code. */
export async function inviterCollaborateur(maitre: AppareilMaitre, c: Collaborateur): Promise<string> {
  await maitre.remplir('collab-nom', c.nom);
  await maitre.remplir('collab-id', c.identifiant);
  await maitre.remplir('collab-mdp', c.motDePasse);
  await maitre.remplir('collab-pin', c.pin);
  await maitre.choisir('collab-role', c.role);
  await maitre.cliquer('btn-creer-collab');
  await expect.poll(() => maitre.texte('message-equipe'), POLL).toMatch(/Invitation \d{6} valable/);
  return /Invitation (\d{6})/.exec((await maitre.texte('message-equipe'))!)![1]!;
}

const BADGE_ACTIF = /^Actif · (http:\/\/[\d.]+:\d+)$/;

/** Switches sharing on from the team screen; returns the port it listens on (the given one, if any). */
export async function demarrerPartage(maitre: AppareilMaitre, portAttendu?: number): Promise<number> {
  await maitre.cliquer('btn-toggle-wifi');
  await expect.poll(() => maitre.texte('badge-serveur-wifi'), POLL).toMatch(BADGE_ACTIF);
  const port = Number(new URL(BADGE_ACTIF.exec((await maitre.texte('badge-serveur-wifi'))!)![1]!).port);
  if (portAttendu !== undefined) expect(port).toBe(portAttendu);
  return port;
}

export async function arreterPartage(maitre: AppareilMaitre): Promise<void> {
  await maitre.cliquer('btn-toggle-wifi');
  await expect.poll(() => maitre.texte('badge-serveur-wifi'), POLL).toBe('Serveur Wi-Fi arrêté');
}

/**
 * The phone opens the invitation link as after scanning the QR code (a plain-http page without
 * WebCrypto), validates the code, personalises its access and reaches the connected dashboard.
 */
export async function rejoindreParInvitation(tel: Page, port: number, code: string, c: Collaborateur): Promise<void> {
  await tel.goto(`http://${HOTE_LAN_TEST}:${port}/rejoindre-equipe?invite=${code}`);
  expect(await tel.evaluate(() => [window.isSecureContext, typeof crypto.subtle])).toEqual([false, 'undefined']);
  await tel.getByTestId('btn-verifier-invitation-wifi').click();
  await tel.getByTestId('bloc-personnalisation-premier-acces').waitFor(POLL);
  await tel.getByTestId('wifi-login-mdp').fill(c.motDePasse);
  await tel.getByTestId('wifi-login-pin').fill(c.pin);
  await tel.getByTestId('wifi-new-mdp').fill(c.nouveauMotDePasse);
  await tel.getByTestId('wifi-new-mdp-confirm').fill(c.nouveauMotDePasse);
  await tel.getByTestId('wifi-new-pin').fill(c.nouveauPin);
  await tel.getByTestId('wifi-new-pin-confirm').fill(c.nouveauPin);
  await tel.getByTestId('btn-connexion-collaborateur-wifi').click();
  await tel.getByTestId('banniere-wifi-secondaire').waitFor(POLL);
  expect(await tel.getByTestId('statut-wifi-secondaire').textContent()).toBe(statutConnecte(c));
}

/** Fills the campaign form (open) with a valid record for this client. */
export async function remplirCampagne(page: Page, client: string): Promise<void> {
  await page.getByTestId('champ-nom_client').fill(client);
  await page.getByTestId('champ-intitule_campagne').fill('Vitrine de Noël');
  await page.getByTestId('champ-quantite').fill('2');
  await page.getByTestId('champ-prix_unitaire').fill('50 000');
  await page.getByTestId('champ-montant_verse').fill('20000');
}

/** Creates a campaign from the phone's open campaign list and waits for the answer's message. */
export async function creerCampagne(tel: Page, client: string, message = 'Enregistrement créé avec succès.'): Promise<void> {
  await tel.getByTestId('ajouter-module1').click();
  await remplirCampagne(tel, client);
  await tel.getByTestId('bouton-enregistrer').click();
  await expect.poll(() => tel.getByTestId('message-info-module').innerText(), POLL).toContain(message);
}

/** The message of a change kept in the phone's queue while the main device is unreachable. */
export const MESSAGE_HORS_LIGNE = 'Hors ligne : opération mise en brouillon local et sera synchronisée au retour du Wi-Fi.';

/** The main device's stored campaigns for this client. */
export async function campagnesDe(maitre: AppareilMaitre, client: string): Promise<Array<Record<string, unknown>>> {
  return (await maitre.lireStore(TABLE_CAMPAGNES)).filter((f) => f.nom_client === client);
}

/** The main device's journal entries about one campaign, as [user, action] pairs in journal order. */
export async function journalDe(maitre: AppareilMaitre, id: string): Promise<string[][]> {
  const entrees = await maitre.lireStore<{ utilisateur: string; action: string; cible: string; horodatage: string }>('journal');
  return entrees
    .filter((e) => e.cible === `${TABLE_CAMPAGNES}:${id}`)
    // The store is keyed by random ids; the ISO time stamps are strictly increasing.
    .sort((a, b) => (a.horodatage < b.horodatage ? -1 : 1))
    .map((e) => [e.utilisateur, e.action]);
}

/** A main device in Chromium (with the host stand-in installed in its context). */
export function maitreChromium(page: Page): AppareilMaitre {
  return {
    cliquer: (testid) => page.getByTestId(testid).click(),
    remplir: (testid, valeur) => page.getByTestId(testid).fill(valeur),
    choisir: async (testid, valeur) => {
      await page.getByTestId(testid).selectOption(valeur);
    },
    texte: async (testid) => ((await page.getByTestId(testid).count()) ? page.getByTestId(testid).textContent() : null),
    lireStore: <T>(store: string) => lireStore<T>(page, store),
  };
}
