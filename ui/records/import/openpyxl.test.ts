// A workbook written by an independent producer, Python's openpyxl (Debian package
// python3-openpyxl, run with /usr/bin/python3), through the import: datetime cells, text dates,
// a merged cell, a formula saved without its value, a hidden first sheet and a title line.
import 'fake-indexeddb/auto';
import { execFile } from 'node:child_process';
import { existsSync } from 'node:fs';
import { mkdtemp, readFile, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { promisify } from 'node:util';
import { afterAll, beforeAll, beforeEach, describe, expect, it } from 'vitest';
import { module1 } from '../catalogue';
import { lireFiches, supprimerBase } from '../db';
import { planifierImport } from './apercu';
import { ecrireImport } from './ecriture';
import { apercuDe } from './import.test-util';

const PYTHON = '/usr/bin/python3';
const executer = promisify(execFile);
const openpyxlPresent = existsSync(PYTHON) && (await executer(PYTHON, ['-c', 'import openpyxl']).then(() => true, () => false));
if (!openpyxlPresent) console.warn('openpyxl checks skipped: install the Debian package python3-openpyxl.');

let dossier = '';
beforeAll(async () => {
  dossier = await mkdtemp(join(tmpdir(), 'quorix-import-xlsx-'));
});
afterAll(async () => {
  if (dossier) await rm(dossier, { recursive: true, force: true });
});
beforeEach(async () => {
  await supprimerBase();
});

describe.skipIf(!openpyxlPresent)('a workbook openpyxl wrote', () => {
  it('is previewed and imported: dates, merged client, a total row in error, the hidden sheet skipped', async () => {
    const chemin = join(dossier, 'campagnes.xlsx');
    await executer(PYTHON, [
      '-c',
      `
import sys, datetime, openpyxl
wb = openpyxl.Workbook()
listes = wb.active
listes.title = "Listes"
listes.append(["Paiement"])
listes.append(["Espèces"])
listes.sheet_state = "hidden"
ws = wb.create_sheet("Campagnes 2026")
ws.append(["Campagnes au 31/12/2025"])
ws.append([])
ws.append(["Client / PME", "Date commande", "date_livraison", "Prix unitaire :", "Unités / Mois", "Acompte reçu", "Remarque"])
ws.append(["Pâtisserie Éloïse", datetime.datetime(2026, 3, 15), "1/4/26", 175000, 2, 210000, "x"])
ws.append([None, datetime.datetime(2026, 3, 16), "02/04/2026", 12500.5, 1, 0, "y"])
ws.merge_cells("A4:A5")
ws.append(["Total", None, None, None, None, "=SUM(F4:F5)", None])
ws["B4"].number_format = "dd/mm/yyyy"
wb.save(sys.argv[1])
`,
      chemin,
    ]);
    const { source, apercu } = await apercuDe(module1, new Uint8Array(await readFile(chemin)), 'campagnes.xlsx');
    expect(source.feuilles).toEqual([
      { nom: 'Listes', cachee: true },
      { nom: 'Campagnes 2026', cachee: false },
    ]);
    expect(apercu?.ligneEntete).toBe(2);
    expect(apercu?.nonReconnues).toEqual(['Remarque']);
    expect(apercu?.lignes.flatMap((l) => l.erreurs)).toEqual([
      'ligne 6, Acompte reçu : formule sans valeur enregistrée (ouvrez le fichier dans le tableur et enregistrez-le)',
    ]);
    const r = await ecrireImport(module1, planifierImport(module1, apercu!, 'laisser'), { utilisateur: 'gerant', modeFormation: false });
    expect(r.message).toBe('Import terminé : 2 fiche(s) créée(s), 1 ligne(s) en erreur non importée(s).');
    const vues = (await lireFiches('campagnes_comm'))
      .sort((a, b) => String(a.date_commande).localeCompare(String(b.date_commande)))
      .map((f) => [f.nom_client, f.date_commande, f.date_livraison, f.prix_unitaire, f.quantite, f.montant_verse, f.montant_total, f.reste_a_payer]);
    expect(vues).toEqual([
      ['Pâtisserie Éloïse', '15/03/2026', '01/04/2026', 175000, 2, 210000, 350000, 140000],
      // The merged client cell covers the second row too.
      ['Pâtisserie Éloïse', '16/03/2026', '02/04/2026', 12500.5, 1, 0, 12500.5, 12500.5],
    ]);
  });
});
