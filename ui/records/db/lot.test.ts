import 'fake-indexeddb/auto';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import {
  appliquerEcritures,
  CLE_TOMBSTONES,
  ErreurTable,
  lireEtEcrire,
  lireFiches,
  lireMeta,
  lireTombstones,
  supprimerBase,
  type EntreeJournal,
  type FicheModule,
  type LotEcritures,
  type Tombstone,
} from './index';
import { listeApresLot } from './emission';
import { verifierJournal } from './journal';
import { faireEchouerJournal, lireStore, modifierStore } from './outils.test-util';

const T = 'campagnes_comm';
const U = 'tarifs_comm';

const fiche = (id: string, extra: Record<string, unknown> = {}): FicheModule => ({
  id,
  op_uuid: `op-${id}`,
  cree_le: '2026-01-01T00:00:00.000Z',
  modifie_le: '2026-01-01T00:00:00.000Z',
  version_enregistrement: 3,
  est_exemple: false,
  est_formation: false,
  ...extra,
});
const marque = (table: string, id: string, par = 'u', le = '2026-02-01T00:00:00.000Z'): Tombstone => ({ table, id, deleted_at: le, deleted_by: par });

/** What a batch can change, read back whole. */
async function etat() {
  const journal = (await lireStore<EntreeJournal>('journal')).sort((a, b) => (a.horodatage < b.horodatage ? -1 : 1));
  return {
    [T]: (await lireFiches(T)).map((f) => f.id),
    [U]: (await lireFiches(U)).map((f) => f.id),
    tombstones: (await lireTombstones()).map((t) => `${t.table}|${t.id}|${t.deleted_by}`),
    parametres: await lireStore('parametres'),
    journal: journal.map((e) => `${e.action} ${e.cible} ${e.details}`),
  };
}

/** Two records in each table, the marker of a deleted record in each, one journal entry. */
async function depart(): Promise<void> {
  await appliquerEcritures({
    ecrire: [T, U].flatMap((table) => ['a', 'b'].map((id) => ({ table: table as typeof T, fiche: fiche(id), garderTombstone: true }))),
    tombstones: [marque(T, 'z'), marque(U, 'z')],
    journal: [{ utilisateur: 'u', action: 'DEPART', cible: 'test', details: '' }],
  });
}

beforeEach(async () => {
  await supprimerBase();
  await depart();
});
afterEach(() => vi.restoreAllMocks());

describe('a batch applies everything it holds', () => {
  it.each<[string, LotEcritures, Partial<Awaited<ReturnType<typeof etat>>>]>([
    [
      'records written as given, a revived one losing its tombstone',
      { ecrire: [{ table: T, fiche: fiche('z') }, { table: T, fiche: fiche('a', { nom_client: 'Neuf' }) }] },
      { [T]: ['a', 'b', 'z'], tombstones: [`${U}|z|u`] },
    ],
    [
      'a record written with its tombstone kept (restore, practice)',
      { ecrire: [{ table: T, fiche: fiche('z'), garderTombstone: true }] },
      { [T]: ['a', 'b', 'z'], tombstones: [`${T}|z|u`, `${U}|z|u`] },
    ],
    [
      'deletions with their markers, a pair already listed replaced in place',
      { supprimer: [{ table: T, id: 'a' }], tombstones: [marque(T, 'a', 'v'), marque(U, 'z', 'v')] },
      { [T]: ['b'], [U]: ['a', 'b'], tombstones: [`${T}|z|u`, `${U}|z|v`, `${T}|a|v`] },
    ],
    [
      'a deletion without marker (records that never left this device)',
      { supprimer: [{ table: U, id: 'b' }, { table: U, id: 'absent' }] },
      { [U]: ['a'], tombstones: [`${T}|z|u`, `${U}|z|u`] },
    ],
    [
      'a table emptied then filled again, other tables untouched',
      { vider: [T], ecrire: [{ table: T, fiche: fiche('c'), garderTombstone: true }] },
      { [T]: ['c'], [U]: ['a', 'b'], tombstones: [`${T}|z|u`, `${U}|z|u`] },
    ],
    [
      'plain entries and chained journal entries',
      {
        entrees: [{ store: 'parametres', entree: { cle: 'structure', valeur: { nomOrganisme: 'Agence' } } }],
        journal: [
          { utilisateur: 'u', action: 'UN', cible: 'c', details: '1' },
          { utilisateur: 'u', action: 'DEUX', cible: 'c', details: '2' },
        ],
      },
      { parametres: [{ cle: 'structure', valeur: { nomOrganisme: 'Agence' } }], journal: ['DEPART test ', 'UN c 1', 'DEUX c 2'] },
    ],
  ])('%s', async (_cas, lot, attendu) => {
    const avant = await etat();
    await appliquerEcritures(lot);
    expect(await etat()).toEqual({ ...avant, ...attendu });
    expect((await verifierJournal()).intact).toBe(true);
  });

  it('chains each entry to the one before, in strictly increasing time even within one millisecond', async () => {
    vi.useFakeTimers({ toFake: ['Date'] });
    vi.setSystemTime(new Date('2000-01-01T00:00:00.000Z'));
    await appliquerEcritures({ journal: ['A', 'B', 'C'].map((action) => ({ utilisateur: 'u', action, cible: 'c', details: '' })) });
    vi.useRealTimers();
    const journal = (await lireStore<EntreeJournal>('journal')).sort((a, b) => (a.horodatage < b.horodatage ? -1 : 1));
    expect(journal.map((e) => e.action)).toEqual(['DEPART', 'A', 'B', 'C']);
    for (let i = 1; i < journal.length; i++) {
      expect(journal[i]!.hash_precedent).toBe(journal[i - 1]!.hash_courant);
      expect(journal[i]!.horodatage > journal[i - 1]!.horodatage).toBe(true);
    }
    expect(await verifierJournal()).toEqual({ intact: true, total: 4 });
  });

  it('keeps at most 2000 markers, unique per table and id, dropping the oldest', async () => {
    const entrants = Array.from({ length: 2000 }, (_, i) => marque(T, `n${i}`));
    await appliquerEcritures({ tombstones: [...entrants, marque(T, 'n0', 'v')] });
    const liste = await lireTombstones();
    expect(liste).toHaveLength(2000);
    expect(new Set(liste.map((t) => `${t.table}|${t.id}`)).size).toBe(2000);
    // The two markers of the start were the oldest; n0 kept its place and took the new author.
    expect(liste[0]).toEqual(marque(T, 'n0', 'v'));
    expect(liste.at(-1)).toEqual(marque(T, 'n1999'));
  });

  it('leaves a stored list alone when the batch does not change it', async () => {
    // An unreadable item stays as stored: only a real change rewrites the list.
    await modifierStore('meta', (os) => os.put({ cle: CLE_TOMBSTONES, valeur: [marque(T, 'z'), 'illisible'] }));
    await appliquerEcritures({ ecrire: [{ table: T, fiche: fiche('c') }], journal: [{ utilisateur: 'u', action: 'A', cible: 'c', details: '' }] });
    expect(await lireMeta(CLE_TOMBSTONES)).toEqual([marque(T, 'z'), 'illisible']);
  });
});

describe('reading and deciding inside the batch', () => {
  it('gives the preparer what is stored and answers its result', async () => {
    const vu = await lireEtEcrire([T, 'parametres'], async (l) => {
      const [a, toutes, absente, tombstones] = await Promise.all([l.fiche(T, 'a'), l.fiches(T), l.fiche(T, 'absent'), l.tombstones()]);
      return { resultat: { a: a?.id, toutes: toutes.length, absente, tombstones: tombstones.length } };
    });
    expect(vu).toEqual({ a: 'a', toutes: 2, absente: undefined, tombstones: 2 });
  });

  it('serialises read-modify-write batches: concurrent increments are all kept', async () => {
    const incrementer = () =>
      lireEtEcrire(['meta'], async (l) => {
        const n = (await l.entree<{ valeur: number }>('meta', 'compteur'))?.valeur ?? 0;
        return { entrees: [{ store: 'meta', entree: { cle: 'compteur', valeur: n + 1 } }], resultat: n + 1 };
      });
    const resultats = await Promise.all(Array.from({ length: 8 }, incrementer));
    expect([...resultats].sort((a, b) => a - b)).toEqual([1, 2, 3, 4, 5, 6, 7, 8]);
    expect(await lireMeta('compteur')).toBe(8);
  });
});

describe('all or nothing', () => {
  const toutLot: LotEcritures = {
    vider: [U],
    supprimer: [{ table: T, id: 'a' }],
    ecrire: [{ table: T, fiche: fiche('z') }],
    entrees: [{ store: 'parametres', entree: { cle: 'structure', valeur: 'x' } }],
    tombstones: [marque(T, 'a')],
    journal: [{ utilisateur: 'u', action: 'A', cible: 'c', details: '' }],
  };

  it.each<[string, () => Promise<unknown>, Record<string, unknown>]>([
    ['the journal append fails', () => appliquerEcritures(toutLot), { name: 'ConstraintError' }],
    ['a record cannot be stored', () => appliquerEcritures({ ...toutLot, ecrire: [{ table: T, fiche: fiche('c', { rappel: () => 1 }) }] }), { name: 'DataCloneError' }],
    ['the preparer throws after reading', () => lireEtEcrire([T], async (l) => {
      await l.fiches(T);
      throw new Error('refus');
    }), { message: 'refus' }],
    ['the plan names an unknown table', () => lireEtEcrire([T], () => ({ ...toutLot, ecrire: [{ table: 'comptes' as typeof T, fiche: fiche('c') }], resultat: 0 })), { name: 'ErreurTable' }],
    ['the plan replaces the tombstone list directly', () => appliquerEcritures({ ...toutLot, entrees: [{ store: 'meta', entree: { cle: CLE_TOMBSTONES, valeur: [] } }] }), { message: expect.stringContaining('suppressions') }],
  ])('writes nothing when %s', async (cas, agir, erreur) => {
    const restaurer = cas.startsWith('the journal') ? await faireEchouerJournal() : () => undefined;
    const avant = await etat();
    await expect(agir()).rejects.toMatchObject(erreur);
    restaurer();
    expect(await etat()).toEqual(avant);
  });

  it('refuses an unknown store before opening anything', async () => {
    await expect(lireEtEcrire(['journal' as 'meta'], () => ({ resultat: 0 }))).rejects.toBeInstanceOf(ErreurTable);
    await expect(appliquerEcritures({ entrees: [{ store: 'journal' as 'meta', entree: { id: 'x' } }] })).rejects.toBeInstanceOf(ErreurTable);
    await modifierStore('journal', () => undefined);
    expect((await etat()).journal).toEqual(['DEPART test ']);
  });
});

describe('listeApresLot', () => {
  const avant = [marque(T, 'a'), marque(T, 'b'), marque(U, 'a')];
  it.each<[string, LotEcritures, string[]]>([
    ['nothing to change', {}, [`${T}|a`, `${T}|b`, `${U}|a`]],
    ['a written record drops only its own pair', { ecrire: [{ table: U, fiche: fiche('a') }] }, [`${T}|a`, `${T}|b`]],
    ['a kept tombstone stays', { ecrire: [{ table: U, fiche: fiche('a'), garderTombstone: true }] }, [`${T}|a`, `${T}|b`, `${U}|a`]],
    ['a marker and a write of the same pair: the record is live', { tombstones: [marque(T, 'c')], ecrire: [{ table: T, fiche: fiche('c') }] }, [`${T}|a`, `${T}|b`, `${U}|a`]],
    ['a new marker goes last, a known one keeps its place', { tombstones: [marque(T, 'c'), marque(T, 'a', 'v')] }, [`${T}|a`, `${T}|b`, `${U}|a`, `${T}|c`]],
  ])('%s', (_cas, lot, attendu) => {
    expect(listeApresLot(avant, lot).map((t) => `${t.table}|${t.id}`)).toEqual(attendu);
  });
});
