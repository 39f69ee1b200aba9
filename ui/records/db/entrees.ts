// Plain reads and puts of whole stores and single entries, for the stores outside the record
// write rules (accounts, settings, bookkeeping, training results) and whole module stores, and a
// journal entry on its own. The puts and the entry go through the batch like every write.
import { executerTransaction } from './connexion';
import { generationPourLecture } from './generations';
import { appliquerEcritures, type StoreEntrees } from './lot';
import { attendre } from './requetes';
import { estTableModule, type TableModule } from './schema';
import type { Compte, EntreeCleValeur, EntreeJournal, FicheModule, ResultatFormation } from './types';

/** Stores reachable through these plain operations. */
export type StoreSimple = 'comptes' | 'parametres' | 'meta' | 'formation' | 'journal' | TableModule;

const STORES_SIMPLES: ReadonlySet<string> = new Set(['comptes', 'parametres', 'meta', 'formation', 'journal']);

function verifierStore(store: string): void {
  if (!STORES_SIMPLES.has(store) && !estTableModule(store)) throw new Error(`Table inconnue : ${String(store)}`);
}

/** Every entry of a store, in key order. */
export async function lireTout<T = unknown>(store: StoreSimple): Promise<T[]> {
  verifierStore(store);
  return executerTransaction([store], 'readonly', (tx) => attendre(tx.objectStore(store).getAll() as IDBRequest<T[]>));
}

/** One entry by key, or undefined. */
export async function lireEntree<T = unknown>(store: StoreSimple, cle: IDBValidKey): Promise<T | undefined> {
  verifierStore(store);
  return executerTransaction([store], 'readonly', (tx) => attendre(tx.objectStore(store).get(cle) as IDBRequest<T | undefined>));
}

/**
 * Inserts or replaces entries (by their key path) in one transaction. Module records are put as
 * given: no metadata stamped, no journal entry, their tombstones left (fixtures and measures).
 */
export async function mettreEntrees(store: Exclude<StoreSimple, 'journal'>, entrees: readonly object[]): Promise<void> {
  verifierStore(store);
  if (store === ('journal' as string)) throw new Error('Le journal ne se modifie pas.');
  if (estTableModule(store)) {
    await appliquerEcritures({ ecrire: entrees.map((fiche) => ({ table: store, fiche: fiche as FicheModule, garderTombstone: true })) });
  } else {
    await appliquerEcritures({ entrees: entrees.map((entree) => ({ store: store as StoreEntrees, entree })) });
  }
}

/** Appends one journal entry in a transaction of its own and returns it once committed. */
export async function ajouterJournal(utilisateur: string, action: string, cible: string, details: string): Promise<EntreeJournal> {
  const [entree] = await appliquerEcritures({ journal: [{ utilisateur, action, cible, details }] });
  return entree!;
}

export function mettreEntree(store: Exclude<StoreSimple, 'journal'>, entree: object): Promise<void> {
  return mettreEntrees(store, [entree]);
}

// Typed forms used across the interface.

export const lireComptes = () => lireTout<Compte>('comptes');
export const ecrireCompte = (compte: Compte) => mettreEntree('comptes', compte);

export async function lireParametre<T = unknown>(cle: string): Promise<T | undefined> {
  return (await lireEntree<EntreeCleValeur<T>>('parametres', cle))?.valeur;
}
export const ecrireParametre = (cle: string, valeur: unknown) => mettreEntree('parametres', { cle, valeur });

export async function lireMeta<T = unknown>(cle: string): Promise<T | undefined> {
  return (await lireEntree<EntreeCleValeur<T>>('meta', cle))?.valeur;
}
export const ecrireMeta = (cle: string, valeur: unknown) => mettreEntree('meta', { cle, valeur });

export const lireResultatsFormation = () => lireTout<ResultatFormation>('formation');

/** A whole module store (screens filter and sort in memory). */
export const lireFiches = (table: TableModule) => lireTout<FicheModule>(table);
/** One record, or undefined. */
export const lireFiche = (table: TableModule, id: string) => lireEntree<FicheModule>(table, id);

/** What a read of a module store found, with the generation token it was taken at (generations.ts). */
export interface LectureDatee<T> {
  fiches: T;
  /** Undefined when no token could be kept: nothing built from this read can be reused later. */
  generation: string | undefined;
}

/** A whole module store, stamped with its generation. */
export async function lireFichesDatees(table: TableModule): Promise<LectureDatee<FicheModule[]>> {
  if (!estTableModule(table)) throw new Error(`Table inconnue : ${String(table)}`);
  let generation: string | undefined;
  const fiches = await executerTransaction(
    [table],
    'readonly',
    (tx) => attendre(tx.objectStore(table).getAll() as IDBRequest<FicheModule[]>),
    () => (generation = generationPourLecture(table)),
  );
  return { fiches, generation };
}

/** Some records of a module store by id, in the order asked (undefined where none has that id), stamped. */
export async function lireFichesParIds(table: TableModule, ids: readonly string[]): Promise<LectureDatee<(FicheModule | undefined)[]>> {
  if (!estTableModule(table)) throw new Error(`Table inconnue : ${String(table)}`);
  let generation: string | undefined;
  const fiches = await executerTransaction(
    [table],
    'readonly',
    (tx) => {
      const store = tx.objectStore(table);
      return Promise.all(ids.map((id) => attendre(store.get(id) as IDBRequest<FicheModule | undefined>)));
    },
    () => (generation = generationPourLecture(table)),
  );
  return { fiches, generation };
}
