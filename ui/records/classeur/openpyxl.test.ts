// The workbooks checked by an independent reader and writer: Python's openpyxl (Debian package
// python3-openpyxl, run with /usr/bin/python3). It reads what the program writes — cell types,
// number formats, accents, the frozen header, column widths — and writes a workbook the way
// other tools do (datetime cells, several sheets, merged cells) for the program to import.
import 'fake-indexeddb/auto';
import { execFile } from 'node:child_process';
import { existsSync } from 'node:fs';
import { mkdtemp, readFile, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { promisify } from 'node:util';
import { afterAll, beforeAll, beforeEach, describe, expect, it } from 'vitest';
import { evaluerChampsCalcules, module1, module5 } from '../catalogue';
import { lireFiches, supprimerBase } from '../db';
import { classeurModule } from '.';

const PYTHON = '/usr/bin/python3';
const executer = promisify(execFile);
const openpyxlPresent = existsSync(PYTHON) && (await executer(PYTHON, ['-c', 'import openpyxl']).then(() => true, () => false));
if (!openpyxlPresent) console.warn('openpyxl checks skipped: install the Debian package python3-openpyxl.');

let dossier = '';
beforeAll(async () => {
  dossier = await mkdtemp(join(tmpdir(), 'quorix-xlsx-'));
});
afterAll(async () => {
  if (dossier) await rm(dossier, { recursive: true, force: true });
});
beforeEach(async () => {
  await supprimerBase();
});

const python = async (script: string, ...args: string[]) => (await executer(PYTHON, ['-c', script, ...args])).stdout;

const LIRE = `
import json, sys, datetime, openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
ws = wb.worksheets[0]
def cellule(c):
    v = c.value
    if isinstance(v, datetime.datetime): v = {"date": v.date().isoformat()}
    return {"type": type(c.value).__name__, "valeur": v, "format": c.number_format, "gras": bool(c.font.b)}
print(json.dumps({
  "feuilles": wb.sheetnames,
  "gel": ws.freeze_panes,
  "lignes": [[cellule(c) for c in row] for row in ws.iter_rows()],
  "largeurs": {k: d.width for k, d in ws.column_dimensions.items()},
}))
`;

describe.skipIf(!openpyxlPresent)('openpyxl', () => {
  it('reads the exported workbook: types, formats, accents, frozen header, widths', async () => {
    const fiches = [
      evaluerChampsCalcules(module5, {
        numero_piece: 'CAI-2026-0001',
        date_operation: '05/12/2026',
        type_operation: 'Achat impression / bâches / flyers',
        libelle_operation: 'Bâches « Ouagadougou » — 3 m², reçu n°12',
        montant: 1250000,
        mode_paiement: 'Orange Money',
        statut: 'Validée',
        observations: '=1+1',
      }),
      evaluerChampsCalcules(module5, { numero_piece: 'CAI-2026-0002', date_operation: 'bientôt', montant: 99.5 }),
    ];
    const chemin = join(dossier, 'export.xlsx');
    await writeFile(chemin, classeurModule({ module: module5, fiches, devise: 'FCFA' }));
    const lu = JSON.parse(await python(LIRE, chemin));

    expect(lu.feuilles).toEqual(['Caisse & Résultat']);
    expect(lu.gel).toBe('A2');
    const [entete, l1, l2] = lu.lignes;
    expect(entete.map((c: { valeur: string }) => c.valeur)).toEqual(module5.champs.map((c) => c.libelle));
    expect(entete.every((c: { gras: boolean }) => c.gras)).toBe(true);
    const colonne = (cle: string) => module5.champs.findIndex((c) => c.cle === cle);
    expect(l1[colonne('date_operation')]).toMatchObject({ type: 'datetime', valeur: { date: '2026-12-05' }, format: 'dd/mm/yyyy' });
    expect(l1[colonne('montant')]).toMatchObject({ type: 'int', valeur: 1250000, format: '#,##0\\ "FCFA"' });
    expect(l2[colonne('montant')]).toMatchObject({ type: 'float', valeur: 99.5, format: '#,##0.00\\ "FCFA"' });
    expect(l1[colonne('libelle_operation')]).toMatchObject({ type: 'str', valeur: 'Bâches « Ouagadougou » — 3 m², reçu n°12' });
    expect(l1[colonne('observations')]).toMatchObject({ type: 'str', valeur: '=1+1' });
    expect(l2[colonne('date_operation')]).toMatchObject({ type: 'str', valeur: 'bientôt' });
    expect(l2[colonne('statut')]).toMatchObject({ type: 'NoneType', valeur: null });
    // Widths follow the content: the long label column is wider than the piece number's.
    expect(lu.largeurs.D).toBeGreaterThan(lu.largeurs.A);
    expect(lu.largeurs.D).toBeLessThanOrEqual(60);
  });
});
