import { describe, expect, it, vi } from 'vitest';
import { evaluerChampsCalcules, module1, module3 } from '../catalogue';
import { base64EnOctets } from '../../base/base64';
import type { ResultatEnregistrement } from '../../base/fichiers';
import { classeurModule, exporterExcel, lireClasseurXlsx } from '.';

const echantillons1 = module1.exemples.map((e) => evaluerChampsCalcules(module1, e));

describe('classeurModule', () => {
  it('writes labels as the header and each value in the cell type of its field', async () => {
    const fiche: Record<string, unknown> = {
      ...echantillons1[0],
      nom_client: 'Société Générale — Bâche « 4x3 »',
      observations: '=HYPERLINK("http://x")\nligne 2',
      date_livraison: '31/02/2026',
      prix_unitaire: 12500.5,
      quantite: 'deux',
    };
    const feuille = await lireClasseurXlsx(classeurModule({ module: module1, fiches: [fiche], devise: 'FCFA' }));
    expect(feuille).toMatchObject({ nom: module1.nomCourt, feuilles: 1 });
    const [entete, ligne] = feuille.lignes;
    expect(entete!.map((c) => (c?.type === 'texte' ? c.texte : c))).toEqual(module1.champs.map((c) => c.libelle));
    const parCle = Object.fromEntries(module1.champs.map((c, i) => [c.cle, ligne![i]]));
    expect(parCle).toMatchObject({
      nom_client: { type: 'texte', texte: 'Société Générale — Bâche « 4x3 »' },
      // Text that looks like a formula stays text: a string cell is never evaluated.
      observations: { type: 'texte', texte: '=HYPERLINK("http://x")\nligne 2' },
      date_commande: { type: 'nombre', date: fiche.date_commande },
      // Not a real day: kept as the text it is.
      date_livraison: { type: 'texte', texte: '31/02/2026' },
      prix_unitaire: { type: 'nombre', valeur: 12500.5 },
      quantite: { type: 'texte', texte: 'deux' },
      montant_total: { type: 'nombre', valeur: fiche.montant_total },
    });
  });

  it('writes an empty list as its header alone', async () => {
    expect((await lireClasseurXlsx(classeurModule({ module: module3, fiches: [], devise: 'FCFA' }))).lignes).toHaveLength(1);
  });
});

describe('exporterExcel', () => {
  it('saves "<module>-<time in ms>.xlsx" with the workbook type, not opened, and reports the rows', async () => {
    const enregistrer = vi.fn(async (nom: string): Promise<ResultatEnregistrement> => ({ ok: true, chemin: `/docs/${nom}`, message: `Fichier enregistré dans : /docs/${nom}` }));
    const r = await exporterExcel({ module: module1, fiches: echantillons1, devise: 'FCFA', maintenant: new Date(1765700000123), enregistrer });
    const [nom, type, base64, ouvrir] = enregistrer.mock.calls[0] as unknown as [string, string, string, boolean];
    expect([nom, type, ouvrir]).toEqual(['module1-1765700000123.xlsx', 'application/vnd.openxmlformats-officedocument.spreadsheetml.sheet', false]);
    expect((await lireClasseurXlsx(base64EnOctets(base64))).lignes).toHaveLength(4);
    expect(r).toEqual({
      ok: true,
      lignes: 3,
      nomFichier: 'module1-1765700000123.xlsx',
      chemin: '/docs/module1-1765700000123.xlsx',
      message: '3 ligne(s) exportée(s) dans le classeur Excel. Fichier enregistré dans : /docs/module1-1765700000123.xlsx',
    });
  });

  it('reports the save message alone when the save fails', async () => {
    const r = await exporterExcel({ module: module1, fiches: echantillons1, devise: 'FCFA', enregistrer: async () => ({ ok: false, message: 'Échec : disque plein' }) });
    expect(r).toMatchObject({ ok: false, lignes: 0, message: 'Échec : disque plein' });
  });
});
