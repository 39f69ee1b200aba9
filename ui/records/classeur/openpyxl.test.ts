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
import { classeurModule, importerExcel } from '.';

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

  it('imports a workbook openpyxl wrote, with datetime cells, text dates, merged cells and a second sheet', async () => {
    const chemin = join(dossier, 'clients.xlsx');
    await python(
      `
import sys, datetime, openpyxl
wb = openpyxl.Workbook()
ws = wb.active
ws.title = "Campagnes 2026"
ws.append(["Client / PME", "Date commande", "date_livraison", "Prix unitaire", "Unités / Mois", "Acompte reçu", "Remarque"])
ws.append(["Pâtisserie Éloïse", datetime.datetime(2026, 3, 15), "2026-04-01", 175000, 2, 210000, "x"])
ws.append([None, datetime.datetime(2026, 3, 16), "02/04/2026", 12500.5, 1, 0, "y"])
ws.merge_cells("A2:A3")
ws.append(["Total", None, None, None, None, "=SUM(F2:F3)", None])
ws["B2"].number_format = "dd/mm/yyyy"
wb.create_sheet("Notes").append(["Client / PME"])
wb.save(sys.argv[1])
`,
      chemin,
    );
    const r = await importerExcel({ module: module1, fichier: new Blob([await readFile(chemin)]), utilisateur: 'gerant', peutEcrire: true });
    expect(r.message).toBe('3 ligne(s) importée(s) depuis le classeur Excel. Seule la première feuille (« Campagnes 2026 ») a été lue ; le classeur en compte 2.');
    const stockees = (await lireFiches('campagnes_comm')).sort((a, b) => String(a.date_commande).localeCompare(String(b.date_commande)));
    const vues = stockees.map((f) => [f.nom_client, f.date_commande, f.date_livraison, f.prix_unitaire, f.quantite, f.montant_verse, f.montant_total, f.reste_a_payer]);
    expect(vues).toEqual(
      expect.arrayContaining([
        ['Pâtisserie Éloïse', '15/03/2026', '01/04/2026', 175000, 2, 210000, 350000, 140000],
        // The merged client cell covers the second row too.
        ['Pâtisserie Éloïse', '16/03/2026', '02/04/2026', 12500.5, 1, 0, 12500.5, 12500.5],
      ]),
    );
    // The total row: openpyxl saves the formula without a value, which is read as empty, never evaluated.
    expect(stockees.find((f) => f.nom_client === 'Total')).not.toHaveProperty('montant_verse');
  });
});
