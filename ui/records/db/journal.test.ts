import 'fake-indexeddb/auto';
import { createHash } from 'node:crypto';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { ecrireFiche, supprimerBase, supprimerFiches, type EntreeJournal } from './index';
import { lireStore, modifierStore } from './outils.test-util';
import { comparerOrdreJournal, horodatageSuivant, texteChaine, verifierChaine } from './chaine';
import { lireJournalComplet, lireJournalRecent, verifierJournal } from './journal';
import { ajouterJournal } from './entrees';

const ZEROS = '0'.repeat(64);
const sha256 = (t: string) => createHash('sha256').update(t, 'utf8').digest('hex');

beforeEach(async () => {
  await supprimerBase();
});
afterEach(() => {
  vi.useRealTimers();
});

function figerHorloge(iso: string): void {
  vi.useFakeTimers({ toFake: ['Date'] });
  vi.setSystemTime(new Date(iso));
}

async function remplir(n: number): Promise<EntreeJournal[]> {
  for (let i = 0; i < n; i++) await ajouterJournal('proprietaire', 'MAJ_PARAMETRES', 'structure', `n=${i}`);
  return lireJournalComplet();
}

describe('append', () => {
  it('chains the first entry to 64 zeros and hashes "prev|time|user|action|target|details"', async () => {
    figerHorloge('2026-12-01T03:10:28.907Z');
    const e = await ajouterJournal('Patron é', 'INITIALISATION', 'appareil_maitre', 'Agence Ndaku');
    expect(e).toMatchObject({ hash_precedent: ZEROS, horodatage: '2026-12-01T03:10:28.907Z', utilisateur: 'Patron é' });
    expect(e.hash_courant).toBe(
      sha256(`${ZEROS}|2026-12-01T03:10:28.907Z|Patron é|INITIALISATION|appareil_maitre|Agence Ndaku`),
    );
    const suivante = await ajouterJournal('Patron é', 'MAJ_PARAMETRES', 'structure', 'Agence Ndaku');
    expect(suivante.hash_precedent).toBe(e.hash_courant);
    expect(await lireStore('journal')).toHaveLength(2);
  });

  it('keeps appends in the same millisecond in append order by bumping the instant', async () => {
    figerHorloge('2026-06-30T23:59:59.999Z');
    const ajouts = [];
    for (let i = 0; i < 4; i++) ajouts.push(await ajouterJournal('u', 'A', 'c', `i=${i}`));
    expect(ajouts.map((e) => e.horodatage)).toEqual([
      '2026-06-30T23:59:59.999Z',
      '2026-07-01T00:00:00.000Z',
      '2026-07-01T00:00:00.001Z',
      '2026-07-01T00:00:00.002Z',
    ]);
    expect((await lireJournalComplet()).map((e) => e.details)).toEqual(['i=0', 'i=1', 'i=2', 'i=3']);
    expect(await verifierJournal()).toEqual({ intact: true, total: 4 });
  });

  it('serialises appends started together, from records and on their own', async () => {
    figerHorloge('2026-02-02T02:02:02.000Z');
    await Promise.all([
      ...Array.from({ length: 10 }, (_, i) => ajouterJournal('u', 'A', 'c', `i=${i}`)),
      ...Array.from({ length: 10 }, (_, i) => ecrireFiche('caisse_agence', { id: `r${i}` }, 'u')),
      supprimerFiches('tarifs_comm', ['x', 'y'], 'u'),
    ]);
    expect(await verifierJournal()).toEqual({ intact: true, total: 21 });
  });

  it('never goes back in time when the clock is set back', async () => {
    figerHorloge('2026-04-10T12:00:00.000Z');
    await ajouterJournal('u', 'A', 'c', '1');
    vi.setSystemTime(new Date('2026-04-10T11:00:00.000Z'));
    const e = await ajouterJournal('u', 'A', 'c', '2');
    expect(e.horodatage).toBe('2026-04-10T12:00:00.001Z');
    expect(await verifierJournal()).toMatchObject({ intact: true });
  });

  it.each([
    ['no previous entry', undefined, 1000, '1970-01-01T00:00:01.000Z'],
    ['a previous entry in the past', '1970-01-01T00:00:00.500Z', 1000, '1970-01-01T00:00:01.000Z'],
    ['the same millisecond', '1970-01-01T00:00:01.000Z', 1000, '1970-01-01T00:00:01.001Z'],
    ['a previous entry in the future', '1970-01-01T00:00:05.000Z', 1000, '1970-01-01T00:00:05.001Z'],
    ['a malformed previous instant', 'hier', 1000, '1970-01-01T00:00:01.000Z'],
    ['a non-text previous instant', 99999, 1000, '1970-01-01T00:00:01.000Z'],
  ])('horodatageSuivant with %s', (_cas, dernier, maintenant, attendu) => {
    expect(horodatageSuivant(dernier, maintenant)).toBe(attendu);
  });
});

describe('verification', () => {
  it('finds an empty journal intact with total 0', async () => {
    expect(await verifierJournal()).toEqual({ intact: true, total: 0 });
  });

  type Alteration = (entrees: EntreeJournal[], os: IDBObjectStore) => void;
  const CAS: [string, Alteration, number][] = [
    ['details changed in the first entry', (e, os) => os.put({ ...e[0]!, details: 'n=999' }), 0],
    ['details changed in the middle', (e, os) => os.put({ ...e[3]!, details: 'n=999' }), 3],
    ['user changed in the last entry', (e, os) => os.put({ ...e[5]!, utilisateur: 'intrus' }), 5],
    ['an entry removed', (e, os) => os.delete(e[2]!.id), 2],
    ['the first entry removed', (e, os) => os.delete(e[0]!.id), 0],
    [
      'two entries swapped in order',
      (e, os) => {
        os.put({ ...e[1]!, horodatage: e[2]!.horodatage });
        os.put({ ...e[2]!, horodatage: e[1]!.horodatage });
      },
      1,
    ],
    [
      'an entry rewritten with a fresh own hash',
      (e, os) => {
        const falsifiee = { ...e[2]!, details: 'n=999' };
        os.put({ ...falsifiee, hash_courant: sha256(texteChaine(falsifiee)) });
      },
      3,
    ],
    ['hash_precedent replaced', (e, os) => os.put({ ...e[4]!, hash_precedent: ZEROS }), 4],
    ['the last instant made unindexable', (e, os) => os.put({ ...e[5]!, horodatage: null }), 0],
  ];

  it.each(CAS)('reports %s at its position', async (_cas, alterer, position) => {
    const entrees = await remplir(6);
    expect(await verifierJournal()).toEqual({ intact: true, total: 6 });
    await modifierStore('journal', (os) => alterer(entrees, os));
    const total = (await lireStore('journal')).length;
    expect(await verifierJournal()).toEqual({ intact: false, total, anomalieIndex: position });
  });

  it('stops at the first anomaly', () => {
    const entrees = [{ hash_precedent: ZEROS }, { hash_precedent: 'x' }];
    let appels = 0;
    const r = verifierChaine(entrees, () => {
      appels++;
      return 'autre';
    });
    expect(r).toEqual({ intact: false, total: 2, anomalieIndex: 0 });
    expect(appels).toBe(1);
  });

  it('orders equal instants by id', () => {
    const a = { horodatage: '2026-01-01T00:00:00.000Z', id: 'b' };
    const b = { horodatage: '2026-01-01T00:00:00.000Z', id: 'a' };
    const c = { horodatage: '2025-12-31T23:59:59.999Z', id: 'z' };
    expect([a, b, c].sort(comparerOrdreJournal)).toEqual([c, b, a]);
  });
});

describe('recent entries', () => {
  it('gives the 80 most recent entries, newest first', async () => {
    figerHorloge('2026-01-01T00:00:00.000Z');
    const toutes = await remplir(85);
    const recentes = await lireJournalRecent();
    expect(recentes).toHaveLength(80);
    expect(recentes.map((e) => e.details)).toEqual(toutes.slice(5).reverse().map((e) => e.details));
    expect(await lireJournalRecent(3)).toEqual(toutes.slice(-3).reverse());
  });
});
