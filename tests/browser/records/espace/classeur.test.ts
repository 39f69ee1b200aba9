// Spreadsheet files in the module workspace, in Chromium through the workspace harness (a main
// device without host, real IndexedDB): "Exporter Excel" downloads a workbook that openpyxl
// reads, the import preview takes a workbook and a CSV file saved by French Excel in
// Windows-1252, and a file that is not a workbook writes nothing.
import { execFile } from 'node:child_process';
import { existsSync } from 'node:fs';
import { mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { promisify } from 'node:util';
import { afterEach, describe, expect, it } from 'vitest';
import type { BrowserContext, Page } from 'playwright-core';
import { utiliserBanc } from '../../support/banc.test-util';

const MAINTENANT = new Date('2026-12-14T08:30:00Z');
const POLL = { timeout: 15_000 };
const banc = utiliserBanc({ harnais: 'tests/browser/records/espace/harnais' });
let contexte: BrowserContext | undefined;
afterEach(async () => {
  await contexte?.close();
  contexte = undefined;
});

async function ouvrir(): Promise<Page> {
  contexte = await banc.navigateur.newContext({ acceptDownloads: true, timezoneId: 'Africa/Brazzaville', locale: 'fr-FR', viewport: { width: 1280, height: 900 } });
  const page = await contexte.newPage();
  await page.clock.setFixedTime(MAINTENANT);
  await page.goto(banc.url);
  await page.waitForSelector('body[data-pret="oui"]', { state: 'attached' });
  await page.evaluate(async () => {
    await window.harnais.genererExemples('proprietaire');
    window.harnais.monter({ module: 'module1' });
  });
  await page.getByTestId('module-module1').waitFor();
  await page.getByText('Chargement des données locales...').waitFor({ state: 'detached' });
  return page;
}

const lignes = (page: Page) => page.getByTestId('liste-module1').locator('[data-id]:not([hidden])');
const message = (page: Page) => page.getByTestId('message-info-module');
const PYTHON = '/usr/bin/python3';
const openpyxl = existsSync(PYTHON) && (await promisify(execFile)(PYTHON, ['-c', 'import openpyxl']).then(() => true, () => false));

describe('Excel workbooks in the workspace', () => {
  it('exports the visible list as "<module>-<13-digit time>.xlsx" and imports it back', async () => {
    const page = await ouvrir();
    const [telechargement] = await Promise.all([page.waitForEvent('download'), page.getByTestId('xlsx-export-module1').click()]);
    expect(telechargement.suggestedFilename()).toBe(`module1-${MAINTENANT.getTime()}.xlsx`);
    await expect.poll(() => message(page).innerText(), POLL).toContain('3 ligne(s) exportée(s) dans le classeur Excel.');
    // The download is stored without its name; openpyxl goes by the extension.
    const dossier = await mkdtemp(join(tmpdir(), 'quorix-xlsx-'));
    const chemin = join(dossier, telechargement.suggestedFilename());
    await telechargement.saveAs(chemin);

    if (openpyxl) {
      const { stdout } = await promisify(execFile)(PYTHON, [
        '-c',
        'import sys, openpyxl; ws = openpyxl.load_workbook(sys.argv[1]).active; print(ws.max_row, ws.freeze_panes, type(ws["B2"].value).__name__, ws["I2"].number_format)',
        chemin,
      ]);
      expect(stdout.trim()).toBe('4 A2 datetime #,##0\\ "FCFA"');
    }

    await page.getByTestId('csv-import-module1').setInputFiles(chemin);
    await expect.poll(() => page.getByTestId('apercu-resume').innerText(), POLL).toContain('3 ligne(s) lue(s) : 0 à écrire, 0 en erreur (non importée(s)), 3 déjà présente(s).');
    await page.getByTestId('apercu-mettre-a-jour').check();
    await page.getByTestId('confirmer-import').click();
    await expect.poll(() => message(page).innerText(), POLL).toContain('Import terminé : 0 fiche(s) créée(s), 3 mise(s) à jour.');
    expect(await lignes(page).count()).toBe(3);
    await rm(dossier, { recursive: true, force: true });
  });

  it('imports a CSV file saved by French Excel in Windows-1252, accents kept, and says so', async () => {
    const page = await ouvrir();
    // "Client / PME;Prix unitaire;Campagne / Projet" then "Crèmerie Générale;12 500;Été à Pointe-Noire" in Windows-1252.
    const octets = Buffer.concat([
      Buffer.from('Client / PME;Prix unitaire;Campagne / Projet\r\n'),
      Buffer.from([0x43, 0x72, 0xe8, 0x6d, 0x65, 0x72, 0x69, 0x65, 0x20, 0x47, 0xe9, 0x6e, 0xe9, 0x72, 0x61, 0x6c, 0x65]),
      Buffer.from(';12'),
      Buffer.from([0xa0]),
      Buffer.from('500;'),
      Buffer.from([0xc9, 0x74, 0xe9, 0x20, 0xe0]),
      Buffer.from(' Pointe-Noire\r\n'),
    ]);
    await page.getByTestId('csv-import-module1').setInputFiles({ name: 'clients.csv', mimeType: 'text/csv', buffer: octets });
    await expect.poll(() => page.getByTestId('apercu-encodage').innerText(), POLL).toContain('Encodage lu : Windows-1252');
    await page.getByTestId('confirmer-import').click();
    await expect.poll(() => message(page).innerText(), POLL).toContain('Import terminé : 1 fiche(s) créée(s).');
    const stockees = await page.evaluate(() => window.harnais.db.lireFiches('campagnes_comm'));
    expect(stockees).toEqual(expect.arrayContaining([expect.objectContaining({ nom_client: 'Crèmerie Générale', prix_unitaire: 12500, intitule_campagne: 'Été à Pointe-Noire' })]));
  });

  it('refuses a file named .xlsx that is not a workbook, writing nothing', async () => {
    const page = await ouvrir();
    await page.getByTestId('csv-import-module1').setInputFiles({ name: 'tarifs.xlsx', mimeType: 'application/octet-stream', buffer: Buffer.from('PK\u0003\u0004 pas une archive') });
    await expect.poll(() => message(page).innerText(), POLL).toContain('Impossible de lire ce fichier');
    expect(await page.getByTestId('apercu-import').count()).toBe(0);
    expect(await lignes(page).count()).toBe(3);
  });
});
