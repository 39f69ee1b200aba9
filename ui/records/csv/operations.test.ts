import 'fake-indexeddb/auto';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { evaluerChampsCalcules, module1, module2 } from '../catalogue';
import { lireFiches, supprimerBase, lireJournalComplet } from '../db';
import { base64EnOctets } from '../../base/base64';
import type { ResultatEnregistrement } from '../../base/fichiers';
import {
  exporterCsv,
  importerCsv,
  MESSAGE_IMPORT_ILLISIBLE,
  MESSAGE_IMPORT_REFUSE,
  MESSAGE_IMPORT_VIDE,
  texteCsv,
  type EcrireFicheImport,
} from '.';

const UUID_V4 = /^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/;
const echantillons1 = module1.exemples.map((e) => evaluerChampsCalcules(module1, e));
const utf8 = (texte: string) => new TextEncoder().encode(texte);

beforeEach(async () => {
  await supprimerBase();
});

describe('exporterCsv', () => {
  it('saves the UTF-8 file with its name and type, not opened, and reports the line count', async () => {
    const enregistrer = vi.fn(
      async (nom: string): Promise<ResultatEnregistrement> => ({ ok: true, chemin: `/docs/${nom}`, message: `Fichier enregistré dans : /docs/${nom}` }),
    );
    const r = await exporterCsv({ module: module1, fiches: echantillons1, maintenant: new Date(2026, 11, 1), enregistrer });

    expect(enregistrer).toHaveBeenCalledTimes(1);
    const [nom, type, base64, ouvrir] = enregistrer.mock.calls[0] as unknown as [string, string, string, boolean];
    expect([nom, type, ouvrir]).toEqual(['module1-01-12-2026.csv', 'text/csv;charset=utf-8', false]);
    const octets = base64EnOctets(base64);
    expect([...octets.slice(0, 3)]).toEqual([0xef, 0xbb, 0xbf]);
    expect(new TextDecoder().decode(octets)).toBe(texteCsv(module1, echantillons1).slice(1));
    expect(r).toEqual({
      ok: true,
      lignes: 3,
      nomFichier: 'module1-01-12-2026.csv',
      chemin: '/docs/module1-01-12-2026.csv',
      message: '3 ligne(s) CSV exportée(s). Fichier enregistré dans : /docs/module1-01-12-2026.csv',
    });
  });

  it.each([
    ['a refused save', async () => ({ ok: false, message: "Échec d'enregistrement Windows : disque plein" })],
    ['a save that throws', async () => Promise.reject(new Error("Échec d'enregistrement Windows : disque plein"))],
  ])('reports only the save message after %s', async (_, enregistrer) => {
    const r = await exporterCsv({ module: module1, fiches: echantillons1, enregistrer });
    expect(r).toMatchObject({ ok: false, message: "Échec d'enregistrement Windows : disque plein" });
  });
});

describe('importerCsv on the main device', () => {
  const importer = (fichier: Blob | ArrayBuffer | Uint8Array, autres: Partial<Parameters<typeof importerCsv>[0]> = {}) =>
    importerCsv({ module: module1, fichier, utilisateur: 'gerant', peutEcrire: true, ...autres });

  it('re-imports an exported file as new records, doubling the count', async () => {
    const fichier = new Blob([texteCsv(module1, echantillons1)], { type: 'text/csv' });
    const r = await importer(fichier);

    expect(r).toEqual({ ok: true, importees: 3, message: '3 ligne(s) importée(s) depuis le fichier CSV.' });
    const stockees = await lireFiches('campagnes_comm');
    expect(stockees).toHaveLength(3);
    for (const f of stockees) {
      expect(f.id).toMatch(UUID_V4);
      expect(f).toMatchObject({ est_exemple: false, est_formation: false, version_enregistrement: 1 });
    }
    // The file's numbers are kept: nothing generated where the file had a value.
    expect(stockees.map((f) => f.numero_dossier).sort()).toEqual(['YQZ-CMP-001', 'YQZ-CMP-002', 'YQZ-CMP-003']);
    expect(stockees.find((f) => f.numero_dossier === 'YQZ-CMP-001')).toMatchObject({ montant_total: 350000, reste_a_payer: 140000 });
    expect((await lireJournalComplet()).map((e) => [e.utilisateur, e.action])).toEqual([
      ['gerant', 'CREATION'],
      ['gerant', 'CREATION'],
      ['gerant', 'CREATION'],
    ]);

    const encore = await importer(new Uint8Array(await fichier.arrayBuffer()));
    expect(encore.importees).toBe(3);
    expect(await lireFiches('campagnes_comm')).toHaveLength(6);
  });

  it('fills the missing date with today and leaves a missing status empty', async () => {
    const aujourdhui = new Date(2026, 11, 1, 9, 0, 0, 7);
    const r = await importer(utf8('Client / PME,Unités / Mois,prix_unitaire,ÉTAT CAMPAGNE\nÉtoile Plus,"2,5",25 000,'), {
      horloge: () => aujourdhui,
    });
    expect(r.importees).toBe(1);
    const [fiche] = await lireFiches('campagnes_comm');
    expect(fiche).toMatchObject({
      nom_client: 'Étoile Plus',
      quantite: 2.5,
      prix_unitaire: 25000,
      montant_total: 62500,
      statut: '',
      date_commande: '01/12/2026',
      date_livraison: '01/12/2026',
      numero_dossier: 'DOS-2026-' + String(aujourdhui.getTime() % 10000).padStart(4, '0'),
    });
  });

  it('stores practice records in training mode, without journal', async () => {
    await importer(utf8('Client / PME\nApprenti'), { modeFormation: true });
    expect(await lireFiches('campagnes_comm')).toEqual([expect.objectContaining({ nom_client: 'Apprenti', est_formation: true })]);
    expect(await lireJournalComplet()).toEqual([]);
  });

  const utf16 = new Uint8Array([0xff, 0xfe, ...[...'Client / PME\nA'].flatMap((c) => [c.charCodeAt(0), 0])]);

  it.each([
    ['a reader', utf8('Client / PME\nA'), { peutEcrire: false }, MESSAGE_IMPORT_REFUSE],
    ['an empty file', new Uint8Array(), {}, MESSAGE_IMPORT_VIDE],
    ['a header without data', utf8('\uFEFFClient / PME;Prix unitaire\r\n\r\n'), {}, MESSAGE_IMPORT_VIDE],
    ['a UTF-16 file', utf16, {}, MESSAGE_IMPORT_ILLISIBLE],
    ['a file with open quotes', utf8('Client / PME;Prix unitaire\n"A;1\nB;2'), {}, MESSAGE_IMPORT_ILLISIBLE],
    ['a file whose columns no field knows', utf8('Nom;Ville\nA;B'), {}, MESSAGE_IMPORT_ILLISIBLE],
  ])('refuses %s and writes nothing', async (_, octets, autres, message) => {
    expect(await importer(octets, autres)).toEqual({ ok: false, importees: 0, message });
    expect(await lireFiches('campagnes_comm')).toEqual([]);
    expect(await lireJournalComplet()).toEqual([]);
  });
});

describe('importerCsv of a file saved by French Excel (Windows-1252)', () => {
  // "Client / PME;Prix unitaire;Observations" then "Société Générale d'Éclairage;12 500;Bâche à œillets – 3 m²",
  // byte by byte as Excel writes it: no byte order mark, CR LF, é = E9, É = C9, â = E2, à = E0, œ = 9C,
  // – = 96, ² = B2 and a no-break space (A0) grouping the thousands.
  const windows1252 = new Uint8Array([
    ...utf8('Client / PME;Prix unitaire;Observations\r\n'),
    ...utf8('Soci'), 0xe9, ...utf8("t"), 0xe9, ...utf8(" G"), 0xe9, ...utf8("n"), 0xe9, ...utf8("rale d'"), 0xc9, ...utf8('clairage;12'), 0xa0,
    ...utf8('500;B'), 0xe2, ...utf8('che '), 0xe0, ...utf8(' '), 0x9c, ...utf8('illets '), 0x96, ...utf8(' 3 m'), 0xb2, ...utf8('\r\n'),
  ]);

  it('imports the accents and says which encoding was read', async () => {
    const r = await importerCsv({ module: module1, fichier: windows1252, utilisateur: 'gerant', peutEcrire: true });
    expect(r).toEqual({
      ok: true,
      importees: 1,
      message: '1 ligne(s) importée(s) depuis le fichier CSV. Encodage lu : Windows-1252 (CSV enregistré par Excel), accents conservés.',
    });
    expect(await lireFiches('campagnes_comm')).toEqual([
      expect.objectContaining({ nom_client: "Société Générale d'Éclairage", prix_unitaire: 12500, observations: 'Bâche à œillets – 3 m²' }),
    ]);
  });

  it('keeps the plain message for the same file in UTF-8', async () => {
    const texte = new TextDecoder('windows-1252').decode(windows1252);
    const r = await importerCsv({ module: module1, fichier: utf8(texte), utilisateur: 'gerant', peutEcrire: true });
    expect(r.message).toBe('1 ligne(s) importée(s) depuis le fichier CSV.');
    expect((await lireFiches('campagnes_comm'))[0]).toMatchObject({ nom_client: "Société Générale d'Éclairage" });
  });
});

describe('importerCsv through another write path', () => {
  const fichier = utf8('Code offre;Tarif client;Coût prod. / achat\nA;100;40\nB;200;250\nC;300;0\nD;400;1');

  it('hands each completed row to the writer and counts only accepted writes', async () => {
    const recues: Record<string, unknown>[] = [];
    const ecrire: EcrireFicheImport = async (table, fiche) => {
      expect(table).toBe('tarifs_comm');
      recues.push(fiche);
      return fiche.code_offre === 'B' ? { ok: false, message: "Enregistrement refusé par l'appareil maître." } : { ok: true };
    };
    const r = await importerCsv({ module: module2, fichier, utilisateur: 'collab', peutEcrire: true, ecrire });

    expect(r).toEqual({ ok: true, importees: 3, message: '3 ligne(s) importée(s) depuis le fichier CSV.' });
    expect(recues.map((f) => [f.code_offre, f.marge_unitaire, f.est_exemple, 'id' in f])).toEqual([
      ['A', 60, false, false],
      ['B', -50, false, false],
      ['C', 300, false, false],
      ['D', 399, false, false],
    ]);
    expect(await lireFiches('tarifs_comm')).toEqual([]);
  });

  it('gives rows imported within one millisecond different generated numbers, keeping the ones the file has', async () => {
    const recues: Record<string, unknown>[] = [];
    const ecrire: EcrireFicheImport = async (_, fiche) => {
      recues.push(fiche);
      return { ok: true };
    };
    const figee = new Date('2026-12-14T08:30:00.000Z');
    const lignes = ['Client / PME;N° devis / dossier', 'A;', 'B;', 'C;DOS-2026-0000', 'D;', ...Array.from({ length: 50 }, (_, i) => `E${i};`)];
    const r = await importerCsv({ module: module1, fichier: utf8(lignes.join('\n')), utilisateur: 'gerant', peutEcrire: true, ecrire, horloge: () => figee });
    expect(r.importees).toBe(54);
    const numeros = recues.map((f) => f.numero_dossier);
    expect(numeros.slice(0, 4)).toEqual(['DOS-2026-0000', 'DOS-2026-0001', 'DOS-2026-0000', 'DOS-2026-0003']);
    const generes = numeros.filter((_, i) => i !== 2);
    expect(new Set(generes).size).toBe(generes.length);
    expect(recues.every((f) => f.date_commande === '14/12/2026')).toBe(true);
  });

  it('stops at a failing write, keeps the rows before it and says how many', async () => {
    let appels = 0;
    const ecrire: EcrireFicheImport = async () => {
      if (++appels === 3) throw new Error('stockage plein');
      return { ok: true };
    };
    const r = await importerCsv({ module: module2, fichier, utilisateur: 'gerant', peutEcrire: true, ecrire });
    expect(appels).toBe(3);
    expect(r).toEqual({
      ok: false,
      importees: 2,
      message: `${MESSAGE_IMPORT_ILLISIBLE} 2 ligne(s) importée(s) depuis le fichier CSV.`,
    });
  });
});
