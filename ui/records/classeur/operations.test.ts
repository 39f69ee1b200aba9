import 'fake-indexeddb/auto';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { evaluerChampsCalcules, module1, module3 } from '../catalogue';
import { lireFiches, supprimerBase } from '../db';
import { base64EnOctets } from '../../base/base64';
import type { ResultatEnregistrement } from '../../base/fichiers';
import { MESSAGE_IMPORT_REFUSE } from '../csv';
import {
  classeurModule,
  exporterExcel,
  importerExcel,
  lireClasseurXlsx,
  MESSAGE_CLASSEUR_ANCIEN,
  MESSAGE_CLASSEUR_ILLISIBLE,
  MESSAGE_CLASSEUR_VIDE,
  TAILLE_MAX_CLASSEUR,
} from '.';
import { classeurDeTest } from './classeurs-faits-main.test-util';

const echantillons1 = module1.exemples.map((e) => evaluerChampsCalcules(module1, e));

beforeEach(async () => {
  await supprimerBase();
});

describe('classeurModule', () => {
  it('writes labels as the header and each value in the cell type of its field', () => {
    const fiche: Record<string, unknown> = {
      ...echantillons1[0],
      nom_client: 'Société Générale — Bâche « 4x3 »',
      observations: '=HYPERLINK("http://x")\nligne 2',
      date_livraison: '31/02/2026',
      prix_unitaire: 12500.5,
      quantite: 'deux',
    };
    const feuille = lireClasseurXlsx(classeurModule({ module: module1, fiches: [fiche], devise: 'FCFA' }));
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

  it('writes an empty list as its header alone', () => {
    expect(lireClasseurXlsx(classeurModule({ module: module3, fiches: [], devise: 'FCFA' })).lignes).toHaveLength(1);
  });
});

describe('exporterExcel', () => {
  it('saves "<module>-<time in ms>.xlsx" with the workbook type, not opened, and reports the rows', async () => {
    const enregistrer = vi.fn(async (nom: string): Promise<ResultatEnregistrement> => ({ ok: true, chemin: `/docs/${nom}`, message: `Fichier enregistré dans : /docs/${nom}` }));
    const r = await exporterExcel({ module: module1, fiches: echantillons1, devise: 'FCFA', maintenant: new Date(1765700000123), enregistrer });
    const [nom, type, base64, ouvrir] = enregistrer.mock.calls[0] as unknown as [string, string, string, boolean];
    expect([nom, type, ouvrir]).toEqual(['module1-1765700000123.xlsx', 'application/vnd.openxmlformats-officedocument.spreadsheetml.sheet', false]);
    expect(lireClasseurXlsx(base64EnOctets(base64)).lignes).toHaveLength(4);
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

describe('importerExcel', () => {
  const importer = (fichier: Blob | Uint8Array, autres: Partial<Parameters<typeof importerExcel>[0]> = {}) =>
    importerExcel({ module: module1, fichier, utilisateur: 'gerant', peutEcrire: true, ...autres });

  it('re-imports an exported workbook as new records with the same values', async () => {
    const r = await importer(new Blob([classeurModule({ module: module1, fiches: echantillons1, devise: 'FCFA' }) as BlobPart]));
    expect(r).toEqual({ ok: true, importees: 3, message: '3 ligne(s) importée(s) depuis le classeur Excel.' });
    const stockees = await lireFiches('campagnes_comm');
    const champs = module1.champs.map((c) => c.cle);
    const valeurs = (f: Record<string, unknown>) => Object.fromEntries(champs.filter((c) => f[c] !== undefined && f[c] !== '').map((c) => [c, f[c]]));
    expect(stockees.map(valeurs).sort((a, b) => String(a.numero_dossier).localeCompare(String(b.numero_dossier)))).toEqual(
      echantillons1.map(valeurs).sort((a, b) => String(a.numero_dossier).localeCompare(String(b.numero_dossier))),
    );
  });

  it('reads the first sheet only and says so', async () => {
    const octets = classeurDeTest({
      feuilles: [
        { nom: 'Supports', donnees: '<row r="1"><c r="A1" t="inlineStr"><is><t>Support ou équipement</t></is></c></row><row r="2"><c r="A2" t="inlineStr"><is><t>Roll-up</t></is></c></row>' },
        { nom: 'Brouillon', donnees: '<row r="1"><c r="A1" t="inlineStr"><is><t>Support ou équipement</t></is></c></row><row r="2"><c r="A2" t="inlineStr"><is><t>Oublié</t></is></c></row>' },
      ],
    });
    const r = await importer(octets, { module: module3 });
    expect(r.message).toBe('1 ligne(s) importée(s) depuis le classeur Excel. Seule la première feuille (« Supports ») a été lue ; le classeur en compte 2.');
    expect((await lireFiches('stocks_supports')).map((f) => f.designation)).toEqual(['Roll-up']);
  });

  const tropGros = { size: TAILLE_MAX_CLASSEUR + 1, arrayBuffer: () => Promise.reject(new Error('lu alors qu’il est trop gros')) };
  Object.setPrototypeOf(tropGros, Blob.prototype);

  it.each([
    ['a reader', classeurModule({ module: module1, fiches: echantillons1, devise: 'FCFA' }), { peutEcrire: false }, MESSAGE_IMPORT_REFUSE],
    ['a CSV text named .xlsx', new TextEncoder().encode('Client / PME;Prix unitaire\nA;1'), {}, MESSAGE_CLASSEUR_ILLISIBLE],
    ['an Excel 97-2003 file', new Uint8Array([0xd0, 0xcf, 0x11, 0xe0, 0xa1, 0xb1, 0x1a, 0xe1, 0, 0]), {}, MESSAGE_CLASSEUR_ANCIEN],
    ['a damaged workbook', classeurModule({ module: module1, fiches: echantillons1, devise: 'FCFA' }).slice(0, 900), {}, MESSAGE_CLASSEUR_ILLISIBLE],
    ['a header alone', classeurModule({ module: module1, fiches: [], devise: 'FCFA' }), {}, MESSAGE_CLASSEUR_VIDE],
    ['titles no field knows', classeurDeTest({ feuilles: [{ nom: 'F', donnees: '<row><c t="inlineStr"><is><t>Nom</t></is></c></row><row><c t="inlineStr"><is><t>A</t></is></c></row>' }] }), {}, MESSAGE_CLASSEUR_ILLISIBLE],
    ['a file over 50 MB, unread', tropGros as unknown as Blob, {}, 'Classeur trop volumineux (50 Mo) : 50 Mo au plus. Enregistrez-le en plusieurs fichiers ou en CSV. Aucune ligne importée.'],
  ])('refuses %s and writes nothing', async (_, fichier, autres, message) => {
    expect(await importer(fichier as Uint8Array, autres)).toEqual({ ok: false, importees: 0, message });
    expect(await lireFiches('campagnes_comm')).toEqual([]);
  });
});
