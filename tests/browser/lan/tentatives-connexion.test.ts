// A collaborator whose account is being tried by others on the agency's network, signing in from
// her own phone: Chromium plays the phone (http://quorix-lan.test:PORT/, from 127.0.0.1) and
// Node plays the other machines, each from its own loopback address (127.0.0.2 and on), against
// the real LAN server (quorix-lan-dev).
import { pbkdf2Sync } from 'node:crypto';
import { request } from 'node:http';
import { afterEach, describe, expect, it } from 'vitest';
import type { BrowserContext, Page } from 'playwright-core';
import { utiliserBanc } from '../support/banc.test-util';
import { HOTE_LAN_TEST, ServeurLanDev, portLibre } from '../support/lan-dev.test-util';
import { AGENT_ANDROID } from '../support/parcours-equipe.test-util';

const POLL = { timeout: 30_000, interval: 100 };
const MAUVAIS_PIN = 'ab'.repeat(32);

const hacher = (secret: string, selHex: string) => pbkdf2Sync(secret, Buffer.from(selHex, 'hex'), 600_000, 32, 'sha256').toString('hex');

function compte(identifiant: string, nom: string, role: string, pin: string, motDePasse: string, n: number) {
  const sel = n.toString(16).padStart(2, '0').repeat(16);
  return {
    id: `c-${identifiant}`,
    identifiant,
    nom_complet: nom,
    role,
    actif: true,
    premier_acces: false,
    sel_hex: sel,
    pin_hash_hex: hacher(pin, sel),
    mot_de_passe_hash_hex: hacher(motDePasse, sel),
  };
}

const AWA = compte('awa', 'Awa Mbemba', 'gestionnaire', '246810', 'awa-perso', 1);
const JEAN = compte('jean', 'Jean Okemba', 'operateur', '135791', 'jean-perso', 2);

const banc = utiliserBanc({ hotesLocaux: [HOTE_LAN_TEST] });
let lan: ServeurLanDev | undefined;
let port: number;
const contextes: BrowserContext[] = [];

afterEach(async () => {
  await Promise.all(contextes.splice(0).map((c) => c.close()));
  await lan?.fermer();
  lan = undefined;
});

async function demarrerLan(): Promise<ServeurLanDev> {
  lan = await ServeurLanDev.lancer();
  port = await portLibre();
  const etat = await lan.demarrer(port, {
    structure: { nomOrganisme: 'Studio Lumière' },
    comptes: [AWA, JEAN],
    invitations: [],
    tables: { campagnes_comm: [] },
    tombstones: [],
  });
  expect(etat.actif).toBe(true);
  return lan;
}

/** One sign-in attempt with a wrong PIN from another machine (its own loopback address). */
function tentativeDepuis(adresse: string, identifiant: string): Promise<{ statut: number; erreur: string }> {
  const corps = JSON.stringify({ identifiant, pin_hash_hex: MAUVAIS_PIN, mot_de_passe_hash_hex: MAUVAIS_PIN });
  return new Promise((resoudre, rejeter) => {
    const r = request(
      { host: '127.0.0.1', port, localAddress: adresse, method: 'POST', path: '/api/wifi/login', headers: { 'Content-Type': 'application/json' } },
      (reponse) => {
        let texte = '';
        reponse.setEncoding('utf8');
        reponse.on('data', (morceau: string) => (texte += morceau));
        reponse.on('end', () => resoudre({ statut: reponse.statusCode ?? 0, erreur: String(JSON.parse(texte).erreur ?? '') }));
      },
    );
    r.on('error', rejeter);
    r.end(corps);
  });
}

async function telephone(): Promise<Page> {
  const contexte = await banc.navigateur.newContext({ viewport: { width: 390, height: 820 }, userAgent: AGENT_ANDROID });
  contextes.push(contexte);
  const page = await contexte.newPage();
  await page.goto(`http://${HOTE_LAN_TEST}:${port}/`);
  return page;
}

async function seConnecter(page: Page, identifiant: string, motDePasse: string, pin: string): Promise<void> {
  await page.getByTestId('onglet-connexion-directe').click();
  await page.getByTestId('wifi-login-identifiant').fill(identifiant);
  await page.getByTestId('wifi-login-mdp').fill(motDePasse);
  await page.getByTestId('wifi-login-pin').fill(pin);
  await page.getByTestId('btn-connexion-collaborateur-wifi').click();
}

describe('sign-in under attack from other machines', () => {
  it('a collaborator whose account another address keeps failing on signs in from her own phone', async () => {
    await demarrerLan();
    const reponses = [];
    for (let i = 0; i < 7; i++) reponses.push(await tentativeDepuis('127.0.0.2', 'awa'));
    // The failing machine is paused after five failures, and told so plainly.
    expect(reponses.slice(0, 5).map((r) => [r.statut, r.erreur])).toEqual(Array(5).fill([401, 'Code PIN incorrect.']));
    expect(reponses[5]!.statut).toBe(429);
    expect(reponses[6]!.erreur).toMatch(/^Trop de tentatives : réessayez dans (30|29) s\.$/);

    const page = await telephone();
    await seConnecter(page, 'awa', 'awa-perso', '246810');
    await expect.poll(() => page.getByTestId('statut-wifi-secondaire').textContent(), POLL).toBe(
      'Connecté au Wi-Fi équipe · Awa Mbemba (Gestionnaire)',
    );
  });

  it('tried from many addresses, the account pauses for a new phone, which is told for how long; the owner sees the attempts', async () => {
    const serveur = await demarrerLan();
    // Ten failures from four machines: the tenth pauses the account.
    for (let i = 0; i < 10; i++) expect((await tentativeDepuis(`127.0.0.${2 + (i % 4)}`, 'jean')).erreur).toBe('Code PIN incorrect.');
    expect((await tentativeDepuis('127.0.0.6', 'jean')).statut).toBe(429);

    const page = await telephone();
    await seConnecter(page, 'jean', 'jean-perso', '135791');
    await expect.poll(() => page.getByTestId('erreur-rejoindre').textContent(), POLL).toMatch(/^Trop de tentatives : réessayez dans \d+ s\.$/);
    const attente = Number(/dans (\d+) s/.exec((await page.getByTestId('erreur-rejoindre').textContent()) ?? '')![1]);
    expect(attente).toBeGreaterThan(0);
    expect(attente).toBeLessThanOrEqual(60);
    expect(await page.getByTestId('banniere-wifi-secondaire').count()).toBe(0);

    const tirage = await serveur.commandeJson<{ tentatives: Array<Record<string, unknown>> }>('tirer_mutations_wifi');
    expect(tirage.tentatives).toHaveLength(1);
    expect(tirage.tentatives[0]).toMatchObject({ identifiant: 'jean', echecs: 10, nombre_adresses: 4 });
    expect(tirage.tentatives[0]!.suspendu_jusqu_ms).toBeGreaterThan(Date.now());
  });
});
