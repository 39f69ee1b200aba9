// The import preview in Chromium, through the workspace harness (a main device without host,
// real IndexedDB) and the real file chooser: a CSV file as French Excel saves it, with a title
// line, retyped titles and cells that cannot be read, shows what it will write and the rows in
// error, and writes the good rows only when confirmed; a workbook proposes its first visible
// sheet; cancelling writes nothing; a hostile workbook is refused, the page answering.
import { afterEach, describe, expect, it } from 'vitest';
import type { BrowserContext, Page } from 'playwright-core';
import { utiliserBanc } from '../../support/banc.test-util';
import { classeurDeTest } from '../../../../ui/records/classeur/classeurs-faits-main.test-util';
import { partiesDe, windows1252, zipFabrique } from '../../../../ui/records/import/import.test-util';

const MAINTENANT = new Date('2026-12-14T08:30:00Z');
const POLL = { timeout: 15_000 };
const banc = utiliserBanc({ harnais: 'tests/browser/records/espace/harnais' });
let contexte: BrowserContext | undefined;
afterEach(async () => {
  await contexte?.close();
  contexte = undefined;
});

async function ouvrir(module = 'module4'): Promise<Page> {
  contexte = await banc.navigateur.newContext({ timezoneId: 'Africa/Brazzaville', locale: 'fr-FR', viewport: { width: 1280, height: 900 } });
  const page = await contexte.newPage();
  await page.clock.setFixedTime(MAINTENANT);
  await page.goto(banc.url);
  await page.waitForSelector('body[data-pret="oui"]', { state: 'attached' });
  await page.evaluate(async (m) => {
    await window.harnais.genererExemples('proprietaire');
    window.harnais.monter({ module: m });
  }, module);
  await page.getByTestId(`module-${module}`).waitFor();
  await page.getByText('Chargement des données locales...').waitFor({ state: 'detached' });
  return page;
}

/** Chooses a file through the chooser the import button opens, as a user does. */
async function choisir(page: Page, module: string, fichier: { name: string; mimeType: string; buffer: Buffer }) {
  const [selecteur] = await Promise.all([page.waitForEvent('filechooser'), page.getByTestId(`csv-import-${module}`).click()]);
  await selecteur.setFiles(fichier);
}

const apercu = (page: Page) => page.getByTestId('apercu-import');
const message = (page: Page) => page.getByTestId('message-info-module');
const stockees = (page: Page, table: 'clients_prestataires') => page.evaluate((t) => window.harnais.db.lireFiches(t), table);

const CSV_EXCEL = windows1252(
  'Répertoire clients au 31/12/2025;;;;\r\n;;;;\r\n' +
    'CODE CONTACT;Entreprise ou nom;Telephone;Zone/Quartier;Profil :;Remarque\r\n' +
    'CLI-YQZ-001;Étoile Plus;+242 06 000 11 22;Poto-Poto;Client PME / Commerçant;x\r\n' +
    'CLI-100;Boulangerie Pâtissière;066123456;Bacongo;client pme / commerçant;\r\n' +
    'CLI-101;Pressing Éclat;05 444 55 66;Moungali;;\r\n' +
    'CLI-100;Doublon;;;;\r\n',
);

describe('the import preview', () => {
  it('shows what a French Excel file will write, its rows in error and the records already there, then writes the good rows only', async () => {
    const page = await ouvrir();
    await choisir(page, 'module4', { name: 'clients.csv', mimeType: 'text/csv', buffer: Buffer.from(CSV_EXCEL) });
    const a = apercu(page);
    await a.waitFor();
    expect(await a.getByRole('heading', { level: 2 }).innerText()).toBe("Aperçu de l'import — clients.csv");
    expect(await a.getByTestId('apercu-encodage').innerText()).toContain('Windows-1252');
    // The header is found under the title line; retyped titles are matched, the unknown one named.
    expect(await a.getByTestId('apercu-ligne-titres').inputValue()).toBe('2');
    expect(await a.getByTestId('apercu-colonne-2').inputValue()).toBe('telephone');
    expect(await a.getByTestId('apercu-colonne-4').inputValue()).toBe('profil_contact');
    expect(await a.getByTestId('apercu-non-reconnues').innerText()).toContain('« Remarque »');
    expect(await a.getByTestId('apercu-resume').innerText()).toBe('4 ligne(s) lue(s) : 2 à écrire, 1 en erreur (non importée(s)), 1 déjà présente(s).');
    expect(await a.getByTestId('apercu-erreurs').innerText()).toBe('ligne 7, Code contact : « CLI-100 » figure déjà ligne 5 du fichier');
    const premieres = await a.getByTestId('apercu-lignes').locator('tbody tr').allInnerTexts();
    expect(premieres[1]).toContain('Boulangerie Pâtissière');
    expect(premieres[1]).toContain('066123456');
    expect(premieres[0]).toContain('déjà présente');

    // Nothing is written before the confirmation.
    expect(await stockees(page, 'clients_prestataires')).toHaveLength(3);
    await page.getByTestId('confirmer-import').click();
    await expect.poll(() => message(page).innerText(), POLL).toContain(
      'Import terminé : 2 fiche(s) créée(s), 1 déjà présente(s) laissée(s), 1 ligne(s) en erreur non importée(s).',
    );
    expect(await apercu(page).count()).toBe(0);
    const fiches = await stockees(page, 'clients_prestataires');
    expect(fiches).toHaveLength(5);
    expect(fiches.find((f) => f.code_contact === 'CLI-100')).toMatchObject({ nom_complet: 'Boulangerie Pâtissière', telephone: '066123456', profil_contact: 'Client PME / Commerçant' });
  });

  it('writes nothing when cancelled, and lets a column be taken or left', async () => {
    const page = await ouvrir();
    await choisir(page, 'module4', { name: 'clients.csv', mimeType: 'text/csv', buffer: Buffer.from(CSV_EXCEL) });
    const a = apercu(page);
    await a.waitFor();
    await a.getByTestId('apercu-colonne-5').selectOption('observations');
    await expect.poll(() => a.getByTestId('apercu-lignes').locator('thead').innerText(), POLL).toContain('Interlocuteur décideur');
    await a.getByRole('button', { name: 'Annuler' }).focus();
    await page.keyboard.press('Escape');
    await expect.poll(() => apercu(page).count(), POLL).toBe(0);
    expect(await stockees(page, 'clients_prestataires')).toHaveLength(3);
  });

  it('proposes the first visible sheet of a workbook and names the hidden ones', async () => {
    const page = await ouvrir();
    const t = (ref: string, texte: string) => `<c r="${ref}" t="inlineStr"><is><t>${texte}</t></is></c>`;
    const classeur = classeurDeTest({
      feuilles: [
        { nom: 'Listes', cachee: true, donnees: `<row r="1">${t('A1', 'Statut')}</row><row r="2">${t('A2', 'Prospect chaud')}</row>` },
        { nom: 'Clients', donnees: `<row r="1">${t('A1', 'Entreprise ou nom')}</row><row r="2">${t('A2', 'Hôtel Méridien')}</row>` },
      ],
    });
    await choisir(page, 'module4', { name: 'modele.xlsx', mimeType: 'application/octet-stream', buffer: Buffer.from(classeur) });
    const feuille = apercu(page).getByTestId('apercu-feuille');
    await feuille.waitFor();
    expect(await feuille.inputValue()).toBe('1');
    expect(await feuille.locator('option').allInnerTexts()).toEqual(['Listes (masquée)', 'Clients']);
    await page.getByTestId('confirmer-import').click();
    await expect.poll(() => message(page).innerText(), POLL).toContain('Import terminé : 1 fiche(s) créée(s).');
    expect((await stockees(page, 'clients_prestataires')).map((f) => f.nom_complet)).toContain('Hôtel Méridien');
  });

  it('refuses a workbook of 60,000 entries sharing one part, writing nothing, the page answering', async () => {
    const page = await ouvrir();
    const feuille = 'xl/worksheets/feuille1.xml';
    const bombe = zipFabrique(
      partiesDe(classeurDeTest({ feuilles: [{ nom: 'F', donnees: '' }] })).map((p) => (p.nom === feuille ? { nom: p.nom, contenu: new Uint8Array(8 * 1024 * 1024) } : p)),
      { de: feuille, nombre: 60_000 },
    );
    await choisir(page, 'module4', { name: 'bombe.xlsx', mimeType: 'application/octet-stream', buffer: Buffer.from(bombe) });
    await expect.poll(() => message(page).innerText(), POLL).toContain('Classeur refusé');
    // The page still answers: the list can be searched at once.
    await page.getByTestId('recherche-module4').fill('Étoile');
    await expect.poll(() => page.getByTestId('liste-module4').locator('[data-id]:not([hidden])').count(), POLL).toBe(1);
    expect(await apercu(page).count()).toBe(0);
    expect(await stockees(page, 'clients_prestataires')).toHaveLength(3);
  });
});
