// The team screen in Chromium playing the main device through the host stand-in (the real LAN
// server in quorix-lan-dev): the form's refusals, an invitation whose QR code decodes to its
// link, sharing switched on, a collaborator joining and changing a record over HTTP, the change
// taken into the main device's database under the collaborator's name and published again;
// cutting off the device, revoking the account, checking codes by hand, the 31st invitation and
// the accessibility of the screen.
import { execFileSync } from 'node:child_process';
import { randomBytes } from 'node:crypto';
import { mkdtemp, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import type { BrowserContext, Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { utiliserBanc } from '../../support/banc.test-util';
import { creerHoteSimule, type HoteSimule } from '../../support/hote-simule.test-util';
import { hacherPin, initialiser, lireStore, verifierAccessibilite } from '../../support/application.test-util';

const banc = utiliserBanc();
let hote: HoteSimule;
let dossier: string;
beforeAll(async () => {
  hote = await creerHoteSimule();
  dossier = await mkdtemp(join(tmpdir(), 'quorix-equipe-'));
});
afterAll(async () => {
  await hote?.fermer();
  if (dossier) await rm(dossier, { recursive: true, force: true });
});

const POLL = { timeout: 20_000 };
const TABLE = 'clients_prestataires';
const message = (page: Page) => page.getByTestId('message-equipe');

async function ouvrirEquipe(largeur = 1280): Promise<{ contexte: BrowserContext; page: Page }> {
  const { contexte, page } = await hote.ouvrirPage(banc.navigateur, banc.url, largeur);
  await initialiser(page);
  await page.getByTestId('nav-equipe').click();
  await page.getByTestId('ecran-equipe').waitFor(POLL);
  return { contexte, page };
}

async function remplir(page: Page, champs: { nom?: string; id?: string; mdp?: string; pin?: string; role?: string }) {
  await page.getByTestId('collab-nom').fill(champs.nom ?? '');
  await page.getByTestId('collab-id').fill(champs.id ?? '');
  await page.getByTestId('collab-mdp').fill(champs.mdp ?? '');
  await page.getByTestId('collab-pin').fill(champs.pin ?? '');
  if (champs.role) await page.getByTestId('collab-role').selectOption(champs.role);
}

/** Creates a collaborator through the form and gives the generated code. */
async function creer(page: Page, nom: string, id: string, role = 'operateur'): Promise<string> {
  await remplir(page, { nom, id, mdp: 'initial1', pin: '111222', role });
  await page.getByTestId('btn-creer-collab').click();
  await expect.poll(() => message(page).textContent(), POLL).toMatch(/^Collaborateur créé \(premier accès protégé\)\. Invitation \d{6} valable 15 minutes prête\.$/);
  return /Invitation (\d{6})/.exec((await message(page).textContent())!)![1]!;
}

async function decoderQr(page: Page): Promise<string> {
  const src = (await page.getByTestId('qr-invitation-wifi').getAttribute('src'))!;
  const svg = join(dossier, `${randomBytes(4).toString('hex')}.svg`);
  await writeFile(svg, decodeURIComponent(src.slice(src.indexOf(',') + 1)));
  execFileSync('rsvg-convert', ['-w', '400', '-h', '400', '-o', `${svg}.png`, svg], { stdio: 'ignore' });
  return execFileSync('zbarimg', ['--raw', '-q', `${svg}.png`], { encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore'] }).trim();
}

async function api(port: number, chemin: string, corps?: object, jeton?: string): Promise<{ statut: number; json: Record<string, unknown> }> {
  const r = await fetch(`http://127.0.0.1:${port}${chemin}`, {
    method: corps ? 'POST' : 'GET',
    headers: { 'content-type': 'application/json', ...(jeton ? { authorization: `Bearer ${jeton}` } : {}) },
    body: corps ? JSON.stringify(corps) : undefined,
  });
  return { statut: r.status, json: (await r.json()) as Record<string, unknown> };
}

describe('team screen on the main device', () => {
  it('refuses an incomplete form and an existing identifier, whatever its case', async () => {
    const { contexte, page } = await ouvrirEquipe();
    try {
      const incomplet =
        "Saisissez le nom complet, l'identifiant, un mot de passe initial (6 caractères min.) et un PIN initial à 6 chiffres.";
      for (const champs of [{}, { nom: 'A', id: 'a', mdp: '12345', pin: '123456' }, { nom: 'A', id: 'a', mdp: '123456', pin: '12345' }]) {
        await remplir(page, champs);
        await page.getByTestId('btn-creer-collab').click();
        await expect.poll(() => message(page).textContent(), POLL).toBe(incomplet);
        // Another message in between, so each refusal is seen anew.
        await page.getByTestId('btn-valider-code').click();
        await expect.poll(() => message(page).textContent(), POLL).toBe("Saisissez le code d'invitation à 6 chiffres.");
      }
      await remplir(page, { nom: 'Autre', id: ' PROPRIETAIRE ', mdp: '123456', pin: '123456' });
      await page.getByTestId('btn-creer-collab').click();
      await expect.poll(() => message(page).textContent(), POLL).toBe('Cet identifiant existe déjà sur cet appareil.');
      expect(await lireStore(page, 'comptes')).toHaveLength(1);
      // Letters typed into the PIN field are dropped.
      await page.getByTestId('collab-pin').fill('12ab34');
      expect(await page.getByTestId('collab-pin').inputValue()).toBe('1234');
    } finally {
      await contexte.close();
    }
  });

  it('invites, shares over the LAN, and takes a collaborator change into its database under their name', async () => {
    const { contexte, page } = await ouvrirEquipe();
    try {
      const code = await creer(page, 'Awa Diop', 'Awa');
      await expect.poll(() => page.getByTestId('code-invitation-genere').textContent(), POLL).toBe(`Code d'invitation 15 minutes : ${code}`);
      // Sharing off: no link a phone could not open.
      await page.getByTestId('lien-invitation-attente').waitFor(POLL);
      expect(await page.getByTestId('qr-invitation-wifi').count()).toBe(0);
      const ligne = page.getByTestId('compte-awa');
      expect(await ligne.textContent()).toContain('À personnaliser');

      await page.getByTestId('btn-toggle-wifi').click();
      await expect.poll(() => page.getByTestId('badge-serveur-wifi').textContent(), POLL).toMatch(/^Actif · http:\/\/[\d.]+:\d+$/);
      const urlBase = (await page.getByTestId('badge-serveur-wifi').textContent())!.replace('Actif · ', '');
      const port = Number(new URL(urlBase).port);
      // The message comes once the start is journaled, after the badge: waited for, not read once.
      await expect
        .poll(() => message(page).textContent(), POLL)
        .toBe(`Partage Wi-Fi local actif sur ${urlBase}. Vos collaborateurs peuvent scanner le QR Code ou ouvrir le lien d'invitation.`);
      const lien = `${urlBase}/rejoindre-equipe?invite=${code}`;
      await expect.poll(() => page.getByTestId('lien-invitation-genere').textContent(), POLL).toBe(`Lien exact : ${lien}`);
      expect(await decoderQr(page)).toBe(lien);
      await expect.poll(() => page.getByTestId('appareils-connectes').textContent(), POLL).toContain('Aucun collaborateur connecté pour le moment.');

      // The collaborator joins and signs in for the first time (new salt and hashes).
      const rejoindre = await api(port, '/api/wifi/rejoindre', { code });
      expect(rejoindre.statut).toBe(200);
      const sel = String(rejoindre.json.sel_hex);
      const nouveauSel = randomBytes(16).toString('hex');
      const login = await api(port, '/api/wifi/login', {
        identifiant: 'awa',
        pin_hash_hex: hacherPin('111222', sel),
        mot_de_passe_hash_hex: hacherPin('initial1', sel),
        code_invite: code,
        nouveau_sel_hex: nouveauSel,
        nouveau_pin_hash_hex: hacherPin('654321', nouveauSel),
        nouveau_mdp_hash_hex: hacherPin('personnel', nouveauSel),
        device_label: 'Téléphone Awa',
      });
      expect(login.statut).toBe(200);
      const jeton = String(login.json.token);

      // The server accepts any table name; the main device drops that entry and applies the next.
      const inconnue = await api(port, '/api/wifi/mutate', { type: 'upsert', table: 'inconnue', op_uuid: 'op-awa-0', record: { id: 'x' } }, jeton);
      expect(inconnue.statut).toBe(200);
      const mutation = await api(
        port,
        '/api/wifi/mutate',
        { type: 'upsert', table: TABLE, op_uuid: 'op-awa-1', record: { id: 'r-awa', nom_complet: 'Imprimerie du Port', telephone: '+242 06 000 00 00' } },
        jeton,
      );
      expect(mutation.statut).toBe(200);

      // Within a cycle or two the record is the main device's own, journalled under the collaborator.
      await expect
        .poll(async () => (await lireStore(page, TABLE)).find((f) => f.id === 'r-awa'), POLL)
        .toMatchObject({ nom_complet: 'Imprimerie du Port', version_enregistrement: 1, op_uuid: 'op-awa-1', est_formation: false });
      const journal = await lireStore<{ utilisateur: string; action: string; cible: string }>(page, 'journal');
      expect(journal.filter((e) => e.cible === `${TABLE}:r-awa`).map((e) => [e.utilisateur, e.action])).toEqual([['awa', 'CREATION']]);

      // The next snapshot carries the main device's copy (its own modification time).
      const locale = (await lireStore(page, TABLE)).find((f) => f.id === 'r-awa')!;
      await expect
        .poll(async () => ((await api(port, '/api/wifi/snapshot', undefined, jeton)).json.tables as Record<string, unknown[]>)[TABLE], POLL)
        .toEqual([locale]);

      // First sign-in and the used code come back to the main device.
      await expect.poll(() => ligne.textContent(), POLL).toContain('Personnalisé');
      const compte = (await lireStore<{ identifiant: string; sel_hex: string; premier_acces: boolean }>(page, 'comptes')).find((c) => c.identifiant === 'awa')!;
      expect([compte.sel_hex, compte.premier_acces]).toEqual([nouveauSel, false]);
      const meta = await lireStore<{ cle: string; valeur: { code: string; statut: string }[] }>(page, 'meta');
      expect(meta.find((m) => m.cle === 'invitations_equipe')!.valeur.find((i) => i.code === code)!.statut).toBe('consommee');

      // Connected devices, then cut off.
      const appareils = page.getByTestId('appareils-connectes');
      await expect.poll(() => appareils.textContent(), POLL).toContain('Appareils secondaires connectés (1)');
      expect(await appareils.textContent()).toContain('Awa Diop (awa)');
      await appareils.getByRole('button', { name: 'Révoquer cet appareil' }).click();
      await expect.poll(() => message(page).textContent(), POLL).toBe('Appareil « awa (Téléphone Awa) » déconnecté et révoqué immédiatement.');
      expect((await api(port, '/api/wifi/snapshot', undefined, jeton)).statut).toBe(401);

      // Revoking the account: red badge, no invitation button; the owner row has none either.
      await ligne.getByRole('button', { name: 'Révoquer' }).click();
      await expect.poll(() => message(page).textContent(), POLL).toBe('Accès de awa révoqué immédiatement.');
      await ligne.getByText('Révoqué', { exact: true }).waitFor(POLL);
      expect(await ligne.getByRole('button', { name: 'Inviter (15 min)' }).count()).toBe(0);
      expect(await ligne.getByRole('button', { name: 'Réactiver' }).count()).toBe(1);
      const proprietaire = page.getByTestId('compte-proprietaire');
      expect(await proprietaire.textContent()).toContain('Maître');
      expect(await proprietaire.getByRole('button').count()).toBe(0);
      // A revoked account cannot sign in again: the server got the snapshot.
      await expect
        .poll(async () => (await api(port, '/api/wifi/salt?identifiant=awa')).statut, POLL)
        .toBe(403);

      await verifierAccessibilite(page);
      await page.setViewportSize({ width: 390, height: 800 });
      await verifierAccessibilite(page);

      await page.getByTestId('btn-toggle-wifi').click();
      await expect.poll(() => page.getByTestId('badge-serveur-wifi').textContent(), POLL).toBe('Serveur Wi-Fi arrêté');
      // The badge changes before the stop is journalled; the message comes after the journal.
      await expect
        .poll(() => message(page).textContent(), POLL)
        .toBe('Partage Wi-Fi local arrêté. Aucun appareil secondaire ne peut plus se connecter.');
      expect(await page.getByTestId('appareils-connectes').count()).toBe(0);
      const actions = (await lireStore<{ action: string }>(page, 'journal')).map((e) => e.action);
      for (const a of ['AJOUT_COLLABORATEUR', 'DEMARRAGE_WIFI_LOCAL', 'REVOCATION_APPAREIL_WIFI', 'REVOCATION_COLLAB', 'ARRET_WIFI_LOCAL']) {
        expect(actions).toContain(a);
      }
    } finally {
      await contexte.close();
    }
  });

  it('checks a code once, refuses it 15 minutes and 1 ms late, and keeps 30 invitations', async () => {
    const contexte = await banc.navigateur.newContext({ viewport: { width: 1280, height: 900 } });
    await hote.installer(contexte);
    const page = await contexte.newPage();
    try {
      await page.clock.install();
      await page.goto(banc.url);
      await initialiser(page);
      await page.getByTestId('nav-equipe').click();
      const premier = await creer(page, 'Moussa Kaba', 'moussa');
      const creeLe = Date.parse(
        (await lireStore<{ cle: string; valeur: { cree_le: string }[] }>(page, 'meta')).find((m) => m.cle === 'invitations_equipe')!.valeur[0]!.cree_le,
      );

      await page.clock.setSystemTime(creeLe + 900_001);
      await page.getByTestId('input-rejoindre-code').fill(premier);
      await page.getByTestId('btn-valider-code').click();
      await expect.poll(() => message(page).textContent(), POLL).toBe(
        'Cette invitation de 15 minutes a expiré. Demandez-en une nouvelle au propriétaire.',
      );

      const ligne = page.getByTestId('compte-moussa');
      await ligne.getByRole('button', { name: 'Inviter (15 min)' }).click();
      await expect.poll(() => message(page).textContent(), POLL).toMatch(/^Nouvelle invitation 15 minutes générée pour Moussa Kaba : code \d{6}\.$/);
      const second = /code (\d{6})/.exec((await message(page).textContent())!)![1]!;
      for (const attendu of [
        `Invitation ${second} vérifiée et validée pour Moussa Kaba (moussa). Ce collaborateur peut se connecter.`,
        'Cette invitation a déjà été utilisée.',
      ]) {
        await page.getByTestId('input-rejoindre-code').fill(second);
        await page.getByTestId('btn-valider-code').click();
        await expect.poll(() => message(page).textContent(), POLL).toBe(attendu);
      }
      expect(await page.getByTestId('input-rejoindre-code').inputValue()).toBe(second);

      // 29 more invitations: the 31st pushes the first one out.
      for (let i = 0; i < 29; i++) {
        const avant = await message(page).textContent();
        await ligne.getByRole('button', { name: 'Inviter (15 min)' }).click();
        await expect.poll(() => message(page).textContent(), POLL).not.toBe(avant);
      }
      const liste = (await lireStore<{ cle: string; valeur: { code: string }[] }>(page, 'meta')).find((m) => m.cle === 'invitations_equipe')!.valeur;
      expect(liste).toHaveLength(30);
      expect(liste.some((i) => i.code === premier)).toBe(false);
      expect(liste.at(-1)!.code).toBe(second);
    } finally {
      await contexte.close();
    }
  });
});
