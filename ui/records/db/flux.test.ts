// The change feed and what reads it: one record per committed write, handed over once the
// transaction has committed and never for one that aborted; the kept first rows' tokens, the
// records the LAN publish sends and the "data changed" signal all follow it.
import 'fake-indexeddb/auto';
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { genererExemples } from '../exemples';
import {
  ajouterJournal,
  appliquerEcritures,
  ecouterEcritures,
  ecrireCompte,
  ecrireFiche,
  lireEtEcrire,
  lireFiche,
  mettreEntrees,
  prendreFichesModifiees,
  revisionDonnees,
  supprimerBase,
  supprimerFiches,
  TABLES_MODULES,
  type Compte,
  type EcritureValidee,
  type FicheModule,
} from './index';
import { generationPourLecture, utiliserStockageGenerations } from './generations';
import { faireEchouerJournal } from './outils.test-util';

const T = 'campagnes_comm';
const U = 'tarifs_comm';

/** A record as the feed gives it, with sets and maps turned into sorted lists (easy to compare). */
function lisible(e: EcritureValidee) {
  return {
    fiches: Object.fromEntries([...e.fiches].map(([t, f]) => [t, { ecrites: [...f.ecrites].sort(), supprimees: [...f.supprimees].sort() }])),
    stores: [...e.stores].sort(),
    enBloc: e.enBloc,
    ...(e.origine ? { origine: e.origine } : {}),
  };
}

let recues: EcritureValidee[] = [];
let arreter: () => void = () => undefined;

function memoire() {
  const m = new Map<string, string>();
  return { getItem: (c: string) => m.get(c) ?? null, setItem: (c: string, v: string) => void m.set(c, v), removeItem: (c: string) => void m.delete(c) };
}

beforeEach(async () => {
  const stockage = memoire();
  utiliserStockageGenerations(() => stockage);
  await supprimerBase();
  prendreFichesModifiees();
  recues = [];
  arreter = ecouterEcritures((e) => recues.push(e));
});
afterEach(() => arreter());

const fiche = (id: string): FicheModule =>
  ({ id, op_uuid: `op-${id}`, cree_le: '', modifie_le: '', version_enregistrement: 1, est_exemple: false, est_formation: false }) as FicheModule;

describe('one record per committed write', () => {
  it.each<[string, () => Promise<unknown>, ReturnType<typeof lisible>]>([
    [
      'a record created (the record, its journal entry)',
      () => ecrireFiche(T, { id: 'a' }, 'u'),
      { fiches: { [T]: { ecrites: ['a'], supprimees: [] } }, stores: ['campagnes_comm', 'journal'], enBloc: false },
    ],
    [
      'records deleted (their tombstones in meta)',
      () => supprimerFiches(U, ['x', 'y'], 'u'),
      { fiches: { [U]: { ecrites: [], supprimees: ['x', 'y'] } }, stores: ['journal', 'meta', 'tarifs_comm'], enBloc: false },
    ],
    [
      'a workspace save, marked as such',
      () => ecrireFiche(T, { id: 'a' }, 'u', false, { origine: 'espace' }),
      { fiches: { [T]: { ecrites: ['a'] , supprimees: [] } }, stores: ['campagnes_comm', 'journal'], enBloc: false, origine: 'espace' },
    ],
    [
      'a restore: tables emptied then filled, a wholesale change',
      () => appliquerEcritures({ vider: [T, U], ecrire: [{ table: T, fiche: fiche('r'), garderTombstone: true }] }),
      { fiches: { [T]: { ecrites: ['r'], supprimees: [] }, [U]: { ecrites: [], supprimees: [] } }, stores: ['campagnes_comm', 'tarifs_comm'], enBloc: true },
    ],
    [
      'a record whose id is not text: its records cannot all be named',
      () => mettreEntrees(T, [{ id: 7 }]),
      { fiches: { [T]: { ecrites: [], supprimees: [] } }, stores: ['campagnes_comm'], enBloc: true },
    ],
    ['an account (no record)', () => ecrireCompte({ id: 'c1' } as Compte), { fiches: {}, stores: ['comptes'], enBloc: false }],
    ['a journal entry on its own', () => ajouterJournal('u', 'A', 'c', ''), { fiches: {}, stores: ['journal'], enBloc: false }],
  ])('%s', async (_cas, ecrire, attendu) => {
    await ecrire();
    expect(recues.map(lisible)).toEqual([attendu]);
  });

  it('names the samples generated one by one', async () => {
    await genererExemples('u');
    const [e] = recues.map(lisible);
    expect(e!.enBloc).toBe(false);
    expect(Object.keys(e!.fiches)).toEqual([...TABLES_MODULES]);
    expect(e!.fiches[T]!.ecrites).toEqual(['ex-module1-1', 'ex-module1-2', 'ex-module1-3']);
  });

  it('gives the whole database deleted as a wholesale change of every table', async () => {
    await supprimerBase();
    const [e] = recues;
    expect(e?.enBloc).toBe(true);
    expect([...e!.fiches.keys()]).toEqual([...TABLES_MODULES]);
  });

  it('gives nothing for a batch that writes nothing (a replayed operation)', async () => {
    await ecrireFiche(T, { id: 'a', op_uuid: 'op-a' }, 'u');
    recues = [];
    await ecrireFiche(T, { id: 'a', op_uuid: 'op-a' }, 'u');
    expect(recues).toEqual([]);
  });

  it('comes before the writer goes on, and a read it starts finds the write', async () => {
    const ordre: string[] = [];
    const arret = ecouterEcritures(() => {
      ordre.push('flux');
      // Committed: a read started now finds the record.
      void lireFiche(T, 'a').then((f) => ordre.push(`lu ${f?.id}`));
    });
    await ecrireFiche(T, { id: 'a' }, 'u');
    ordre.push('ecrit');
    await lireFiche(T, 'a');
    arret();
    expect(ordre).toEqual(['flux', 'ecrit', 'lu a']);
  });

  it.each<[string, () => Promise<unknown>]>([
    ['the journal append fails', () => ecrireFiche(T, { id: 'a' }, 'u')],
    ['the record cannot be stored', () => ecrireFiche(T, { id: 'a', rappel: () => 1 }, 'u')],
    [
      'the preparer throws after reading',
      () =>
        lireEtEcrire([T], async (l) => {
          await l.fiche(T, 'a');
          throw new Error('refus');
        }),
    ],
  ])('gives nothing when %s (the transaction aborts)', async (cas, ecrire) => {
    const retablir = cas.startsWith('the journal') ? await faireEchouerJournal() : () => undefined;
    recues = [];
    try {
      await expect(ecrire()).rejects.toBeTruthy();
    } finally {
      retablir();
    }
    expect(recues).toEqual([]);
  });

  it('keeps going when a subscriber throws: the others and the writer are not stopped', async () => {
    const erreurs: unknown[] = [];
    const capter = (e: unknown) => void erreurs.push(e);
    process.on('uncaughtException', capter);
    const arret = ecouterEcritures(() => {
      throw new Error('abonné en panne');
    });
    try {
      await ecrireFiche(T, { id: 'a' }, 'u');
      await new Promise((r) => setTimeout(r, 0));
    } finally {
      arret();
      process.off('uncaughtException', capter);
    }
    expect(recues).toHaveLength(1);
    expect(erreurs).toEqual([new Error('abonné en panne')]);
  });
});

describe('what follows the feed', () => {
  it('the kept first rows: a committed write to a table changes its token, an aborted one or another table does not', async () => {
    const avantT = generationPourLecture(T);
    const avantU = generationPourLecture(U);
    expect(avantT).toBeTruthy();
    await ecrireFiche(T, { id: 'a' }, 'u');
    const apres = generationPourLecture(T);
    expect(apres).not.toBe(avantT);
    expect(generationPourLecture(U)).toBe(avantU);

    const retablir = await faireEchouerJournal();
    try {
      await expect(ecrireFiche(T, { id: 'b' }, 'u')).rejects.toBeTruthy();
    } finally {
      retablir();
    }
    expect(generationPourLecture(T)).toBe(apres);
  });

  it('the publish: the records written since it last looked, everything after a wholesale change', async () => {
    await ecrireFiche(T, { id: 'a' }, 'u');
    await supprimerFiches(U, ['x'], 'u');
    const retablir = await faireEchouerJournal();
    try {
      await expect(ecrireFiche(T, { id: 'perdu' }, 'u')).rejects.toBeTruthy();
    } finally {
      retablir();
    }
    const prises = prendreFichesModifiees();
    expect(prises.tout).toBe(false);
    expect(Object.fromEntries([...prises.cles].map(([t, ids]) => [t, [...ids]]))).toEqual({ [T]: ['a'], [U]: ['x'] });
    expect(prendreFichesModifiees()).toMatchObject({ tout: false, nombre: 0 });

    await appliquerEcritures({ vider: [T] });
    expect(prendreFichesModifiees().tout).toBe(true);
  });

  it('the "data changed" signal: records written from outside the workspace, not its own saves nor other stores', async () => {
    const cas: [() => Promise<unknown>, number][] = [
      [() => ecrireFiche(T, { id: 'a' }, 'u'), 1],
      [() => supprimerFiches(T, ['a'], 'u'), 1],
      [() => genererExemples('u'), 1],
      [() => ecrireFiche(T, { id: 'b' }, 'u', false, { origine: 'espace' }), 0],
      [() => supprimerFiches(T, ['b'], 'u', { origine: 'espace' }), 0],
      [() => ecrireCompte({ id: 'c1' } as Compte), 0],
      [() => ajouterJournal('u', 'A', 'c', ''), 0],
    ];
    for (const [ecrire, pas] of cas) {
      const avant = revisionDonnees.peek();
      await ecrire();
      expect(revisionDonnees.peek() - avant, ecrire.toString()).toBe(pas);
    }
  });
});
