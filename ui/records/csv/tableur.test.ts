// Opens an exported file in a real spreadsheet program: LibreOffice Calc, headless, converts it
// to a comma-separated UTF-8 file that we read back. Shows that accents, the 14 columns, numbers,
// quoted cells and multi-line notes come out right, and that a protected formula stays text
// while the same cell unprotected is run. Needs `soffice` (Debian package libreoffice-calc);
// without it the test is skipped with a message, so machines without it stay green.
import { execFile } from 'node:child_process';
import { accessSync, constants } from 'node:fs';
import { mkdtemp, readFile, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { delimiter, join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { promisify } from 'node:util';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { evaluerChampsCalcules, module1 } from '../catalogue';
import { base64EnOctets } from '../../base/base64';
import { exporterCsv, lireEnregistrements } from '.';

function trouverSoffice(): string | undefined {
  for (const dossier of (process.env.PATH ?? '').split(delimiter)) {
    const chemin = join(dossier, 'soffice');
    try {
      accessSync(chemin, constants.X_OK);
      return chemin;
    } catch {
      // not in this folder
    }
  }
  return undefined;
}

const SOFFICE = trouverSoffice();
const TITRE = 'LibreOffice Calc opens an exported CSV file';
if (!SOFFICE) console.warn(`${TITRE}: skipped, soffice not found (install the Debian package libreoffice-calc).`);

// Import: ";" separator, '"' text delimiter, UTF-8 (76), from line 1, default columns,
// language 0, quoted fields not forced to text, no special-number detection (dates stay as
// written), then "evaluate formulas" on: the worst case for formula injection.
const FILTRE_ENTREE = 'CSV:59,34,76,1,,0,false,false,false,false,false,true';
// Export: "," separator, '"' text delimiter, UTF-8; numbers come out unquoted, text quoted.
const FILTRE_SORTIE = 'csv:Text - txt - csv (StarCalc):44,34,76,1';

describe.skipIf(!SOFFICE)(TITRE, () => {
  let dossier = '';
  let lignesCalc: string[][] = [];
  let brut = '';
  let controle: string[][] = [];

  beforeAll(async () => {
    dossier = await mkdtemp(join(tmpdir(), 'quorix-csv-calc-'));
    const fiches = [
      ...module1.exemples.map((e) => evaluerChampsCalcules(module1, e)),
      evaluerChampsCalcules(module1, {
        numero_dossier: 'DOS-2026-0001',
        nom_client: '=1+1',
        intitule_campagne: '@SUM(1;1)',
        type_prestation: '+242 06 000 11 22',
        quantite: -2,
        prix_unitaire: 1000,
        observations: 'Ligne 1\nLigne 2 ; "fin"',
      }),
    ];
    let octets: Uint8Array = new Uint8Array();
    const r = await exporterCsv({
      module: module1,
      fiches,
      enregistrer: async (nom, _type, base64) => {
        octets = base64EnOctets(base64);
        return { ok: true, chemin: nom, message: 'ok' };
      },
    });
    expect(r.ok).toBe(true);
    await writeFile(join(dossier, 'export.csv'), octets);
    // The same cell without its apostrophe, to show that this import really runs formulas.
    await writeFile(join(dossier, 'controle.csv'), '\uFEFFClient / PME;Prix unitaire\r\n=1+1;5');

    const profil = pathToFileURL(join(dossier, 'profil')).href;
    await promisify(execFile)(
      SOFFICE!,
      [
        `-env:UserInstallation=${profil}`,
        '--headless',
        `--infilter=${FILTRE_ENTREE}`,
        '--convert-to',
        FILTRE_SORTIE,
        '--outdir',
        join(dossier, 'calc'),
        join(dossier, 'export.csv'),
        join(dossier, 'controle.csv'),
      ],
      { timeout: 120_000 },
    );
    brut = await readFile(join(dossier, 'calc', 'export.csv'), 'utf8');
    lignesCalc = lireEnregistrements(brut, ',');
    controle = lireEnregistrements(await readFile(join(dossier, 'calc', 'controle.csv'), 'utf8'), ',');
  }, 150_000);

  afterAll(async () => {
    if (dossier) await rm(dossier, { recursive: true, force: true });
  });

  it('reads the 14 accented labels as the header and one row of 14 cells per record', () => {
    expect(lignesCalc[0]).toEqual(module1.champs.map((c) => c.libelle));
    expect(lignesCalc.slice(1).map((l) => l.length)).toEqual([14, 14, 14, 14]);
  });

  it('keeps accents, dates as written, quoted notes and numbers as numbers', () => {
    const [, premiere] = lignesCalc;
    expect(premiere!.slice(0, 6)).toEqual([
      'YQZ-CMP-001',
      '28/11/2026',
      '05/12/2026',
      'Supermarché Étoile Plus (Poto-Poto)',
      'Animation commerciale & Street marketing',
      'Lancement Promo Fêtes — 2 journées sonorisation + 4 hôtesses + 2 000 flyers',
    ]);
    expect(premiere![13]).toBe('Acompte 60 % encaissé ; sono + tente 3x3 m réservées ; solde 140 000 FCFA à la fin du 2e jour.');
    // Calc quotes text and leaves numbers bare: these cells were read as numbers.
    expect(brut.split('\n')[1]).toContain(',2,175000,350000,210000,140000,');
  });

  it('keeps a multi-line note in one cell, a protected formula as text and a phone number without apostrophe', () => {
    const derniere = lignesCalc[4]!;
    expect(derniere[4]).toBe('+242 06 000 11 22');
    expect(derniere[13]).toBe('Ligne 1\nLigne 2 ; "fin"');
    expect(derniere[3]).toBe("'=1+1");
    expect(derniere[5]).toBe("'@SUM(1;1)");
    expect(derniere[6]).toBe('-2');
    expect(controle[1]).toEqual(['2', '5']);
  });
});
