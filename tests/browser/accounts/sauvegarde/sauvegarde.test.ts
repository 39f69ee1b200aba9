// The backup dialog in Chromium playing the main device (the host stand-in writes the file into
// a temporary Documents folder): the passphrase checks (length, typed twice the same), the file decrypted by Python's
// `cryptography`, a restore refused with the wrong passphrase and changing nothing, then done,
// the same file chosen twice, and the accessibility of the dialog.
import { execFileSync } from 'node:child_process';
import { readdirSync } from 'node:fs';
import type { BrowserContext, Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { utiliserBanc } from '../../support/banc.test-util';
import { creerHoteSimule, type HoteSimule } from '../../support/hote-simule.test-util';
import { verifierAccessibilite } from '../../support/application.test-util';

const banc = utiliserBanc({ harnais: 'tests/browser/accounts/sauvegarde/harnais' });
let hote: HoteSimule;
let contexte: BrowserContext;
let page: Page;
const POLL = { timeout: 30_000 };
const PHRASE = 'Phrase de test 2026';

beforeAll(async () => {
  hote = await creerHoteSimule();
  ({ contexte, page } = await hote.ouvrirPage(banc.navigateur, banc.url, 1000, 800));
  await page.waitForSelector('body[data-pret="oui"]', POLL);
});
afterAll(async () => {
  await contexte?.close();
  await hote?.fermer();
});

const message = () => page.getByTestId('message-parametres').textContent();
const modale = () => page.getByTestId('modal-sauvegarde');

async function fiches(table: string): Promise<Record<string, unknown>[]> {
  const liste = await page.evaluate((t) => window.harnaisSauvegarde.db.lireFiches(t as 'campagnes_comm'), table);
  return liste.sort((a, b) => String(a.id).localeCompare(String(b.id)));
}

describe('encrypted backup on the main device', () => {
  let chemin = '';
  let avant: Record<string, unknown>[] = [];

  it('refuses a short passphrase, then saves a file that Python decrypts', async () => {
    await page.evaluate(async () => {
      const h = window.harnaisSauvegarde;
      await h.db.ecrireFiche('campagnes_comm', { id: 'c1', nom_client: 'Boulangerie Élan' }, 'proprietaire');
      await h.db.ecrireFiche('campagnes_comm', { id: 'c1', nom_client: 'Boulangerie Élan & Fils' }, 'proprietaire');
      await h.db.ecrireFiche('caisse_agence', { id: 'k1', montant: 25000 }, 'proprietaire');
      h.nommer('Agence Avant');
    });
    avant = await fiches('campagnes_comm');
    await page.getByTestId('btn-exporter-sauvegarde').click();
    await modale().waitFor(POLL);
    expect(await modale().getAttribute('role')).toBe('dialog');
    expect(await modale().getAttribute('aria-label')).toBe('Sauvegarde chiffrée AES-256-GCM');
    expect(await modale().locator('h2').textContent()).toBe('Exporter une sauvegarde chiffrée');
    expect(await page.getByTestId('input-phrase-sauvegarde').getAttribute('placeholder')).toBe('6 caractères minimum');
    await verifierAccessibilite(page);

    const sauvegardes = () => hote.appels.filter((a) => a.commande === 'enregistrer_fichier_local');
    await page.getByTestId('input-phrase-sauvegarde').fill('abcde');
    await page.getByTestId('input-confirmation-sauvegarde').fill('abcde');
    await page.getByTestId('confirmer-sauvegarde').click();
    expect(await page.getByTestId('erreur-sauvegarde').textContent()).toBe('La phrase secrète doit contenir au moins 6 caractères.');
    expect(sauvegardes()).toHaveLength(0);

    // A slip in the second typing is refused before anything is encrypted or written.
    await page.getByTestId('input-phrase-sauvegarde').fill(PHRASE);
    expect(await page.getByTestId('erreur-sauvegarde').count()).toBe(0);
    await page.getByTestId('input-confirmation-sauvegarde').fill(PHRASE.replace('test', 'tset'));
    await page.getByTestId('confirmer-sauvegarde').click();
    await page.getByTestId('erreur-sauvegarde').waitFor(POLL);
    expect(await page.getByTestId('erreur-sauvegarde').textContent()).toBe(
      'Les deux phrases secrètes ne sont pas identiques : saisissez exactement la même phrase dans les deux champs.',
    );
    expect(await page.getByTestId('input-confirmation-sauvegarde').getAttribute('aria-invalid')).toBe('true');
    expect(await modale().count()).toBe(1);
    expect(sauvegardes()).toHaveLength(0);
    expect(readdirSync(hote.documents)).toEqual([]);
    expect(await message()).toBe('');

    // Typing clears the error; the same phrase twice saves.
    await page.getByTestId('input-confirmation-sauvegarde').fill(PHRASE);
    expect(await page.getByTestId('erreur-sauvegarde').count()).toBe(0);
    await page.getByTestId('confirmer-sauvegarde').click();
    await expect.poll(message, POLL).toMatch(/^Sauvegarde chiffrée AES-256-GCM créée\. Fichier enregistré dans : .*yqz-sauvegarde-\d{13}\.quorix\.json$/);
    expect(await modale().count()).toBe(0);
    chemin = (await message())!.replace(/^.*Fichier enregistré dans : /, '');
    const [appel] = hote.appels.filter((a) => a.commande === 'enregistrer_fichier_local');
    expect(appel!.args.ouvrirApres).toBe(false);

    const python = JSON.parse(execFileSync('/usr/bin/python3', ['tests/python/sauvegarde.py', 'dechiffrer', chemin, PHRASE], { encoding: 'utf8' }));
    expect(python.cles).toEqual(['application', 'exporte_le', 'structure', 'campagnes_comm', 'tarifs_comm', 'stocks_supports', 'clients_prestataires', 'caisse_agence']);
    expect(python.comptes).toEqual({ campagnes_comm: 1, tarifs_comm: 0, stocks_supports: 0, clients_prestataires: 0, caisse_agence: 1 });
    expect(python.contenu.structure.nomOrganisme).toBe('Agence Avant');
    expect(python.contenu.campagnes_comm).toEqual(avant);
  });

  it('a wrong passphrase changes nothing; the right one restores; the same file can be chosen again', async () => {
    await page.evaluate(async () => {
      const h = window.harnaisSauvegarde;
      await h.db.supprimerFiches('campagnes_comm', ['c1'], 'proprietaire');
      await h.db.ecrireFiche('campagnes_comm', { id: 'apres', nom_client: 'Créée après' }, 'proprietaire');
      h.nommer('Agence Après');
    });
    const journalAvant = (await page.evaluate(() => window.harnaisSauvegarde.lireJournalComplet())).length;
    const entre = await fiches('campagnes_comm');

    await page.getByTestId('input-restaurer-sauvegarde').setInputFiles(chemin);
    await modale().waitFor(POLL);
    expect(await modale().locator('h2').textContent()).toBe('Restaurer une sauvegarde chiffrée');
    expect(await page.getByTestId('confirmer-sauvegarde').textContent()).toBe('Déchiffrer et restaurer');
    await page.getByTestId('input-phrase-sauvegarde').fill('mauvaise phrase');
    await page.getByTestId('confirmer-sauvegarde').click();
    await expect.poll(() => page.getByTestId('erreur-sauvegarde').textContent(), POLL).toBe(
      'Phrase secrète incorrecte ou fichier de sauvegarde invalide.',
    );
    expect(await fiches('campagnes_comm')).toEqual(entre);
    expect((await page.evaluate(() => window.harnaisSauvegarde.lireJournalComplet())).length).toBe(journalAvant);
    await page.getByRole('button', { name: 'Annuler' }).click();
    expect(await modale().count()).toBe(0);

    // The chooser was emptied: choosing the very same file opens the dialog again.
    await page.getByTestId('input-restaurer-sauvegarde').setInputFiles(chemin);
    await modale().waitFor(POLL);
    expect(await page.getByTestId('input-phrase-sauvegarde').inputValue()).toBe('');
    await page.getByTestId('input-phrase-sauvegarde').fill(PHRASE);
    const revision = await page.evaluate(() => window.harnaisSauvegarde.revision());
    await page.getByTestId('confirmer-sauvegarde').click();
    await expect.poll(message, POLL).toBe('Sauvegarde restaurée : 5 module(s), 2 fiche(s).');
    expect(await modale().count()).toBe(0);
    expect(await fiches('campagnes_comm')).toEqual(avant);
    expect((await fiches('campagnes_comm'))[0]!.version_enregistrement).toBe(2);
    expect(await page.getByTestId('nom-organisme').textContent()).toBe('Agence Avant');
    // The "data changed" signal may come after the message: wait for it.
    await expect.poll(() => page.evaluate(() => window.harnaisSauvegarde.revision()), POLL).toBeGreaterThan(revision);
    const journal = await page.evaluate(() => window.harnaisSauvegarde.lireJournalComplet());
    expect(journal.at(-1)).toMatchObject({ action: 'RESTAURATION_SAUVEGARDE', cible: 'base_locale', details: 'tables=5;lignes=2' });
  });
});
