// The batch: the one way writes reach the database. What to change is read and decided inside
// one read-write transaction, then deletions, record writes, plain entries, the tombstone list and
// chained journal entries are issued together: all or nothing. Once committed, the write goes to
// the change feed (flux.ts).
import { executerTransaction } from './connexion';
import { emettre, toucheTombstones, type AvantLot } from './emission';
import { creerReleve, publierEcriture, type OrigineEcriture } from './flux';
import { derniereEntree } from './journal';
import { attendre, validerSansAttendre } from './requetes';
import { CLE_TOMBSTONES, estTableModule, type TableModule } from './schema';
import { normaliserTombstones } from './tombstones';
import type { EntreeCleValeur, EntreeJournal, FicheModule, Tombstone } from './types';

/** Stores outside the record rules that a batch may read and put entries into. */
export type StoreEntrees = 'comptes' | 'parametres' | 'meta' | 'formation';
/** Every store a batch may cover (the journal and the tombstone list are the batch's own). */
export type StoreLot = TableModule | StoreEntrees;

const STORES_ENTREES: ReadonlySet<string> = new Set<StoreEntrees>(['comptes', 'parametres', 'meta', 'formation']);

export class ErreurTable extends Error {
  override name = 'ErreurTable';
}

export interface EcritureFiche {
  table: TableModule;
  /** Stored as given: stamping is the caller's (see `estampillerFiche`). */
  fiche: FicheModule;
  /**
   * Leave the record's tombstone in place. By default a written record is live and loses its
   * marker, which would otherwise delete it again at the next synchronisation.
   */
  garderTombstone?: boolean;
}

export interface DemandeJournal {
  utilisateur: string;
  action: string;
  cible: string;
  details: string;
}

/** What one batch changes, applied in this order. */
export interface LotEcritures {
  /** Module tables emptied first (a restore replaces them whole). */
  vider?: readonly TableModule[];
  /** Records removed. A deletion that must reach other devices also gives its tombstone. */
  supprimer?: readonly { table: TableModule; id: string }[];
  ecrire?: readonly EcritureFiche[];
  /** Plain entries put by their key path (accounts, settings, bookkeeping, training results). */
  entrees?: readonly { store: StoreEntrees; entree: object }[];
  /**
   * Deletion markers merged into the stored list: a pair already there is replaced in place,
   * a new one appended, the oldest dropped past the limit. The list is written only when it
   * changes.
   */
  tombstones?: readonly Tombstone[];
  /** Journal entries, chained after the last stored one in this order. */
  journal?: readonly DemandeJournal[];
  /** Who asks, for the change feed's subscribers (the workspace's own writes). */
  origine?: OrigineEcriture;
}

/** A batch decided from what was read, with what the operation answers. */
export type PlanLot<R> = LotEcritures & { resultat: R };

/**
 * Reads inside the batch's transaction. A `preparer` may await these and nothing else: awaiting
 * a timer or WebCrypto lets the transaction commit before the writes.
 */
export interface LectureLot {
  fiche(table: TableModule, id: string): Promise<FicheModule | undefined>;
  fiches(table: TableModule): Promise<FicheModule[]>;
  entree<T = unknown>(store: StoreEntrees, cle: IDBValidKey): Promise<T | undefined>;
  entrees<T = unknown>(store: StoreEntrees): Promise<T[]>;
  /** The stored tombstone list (read as `normaliserTombstones` does). */
  tombstones(): Promise<Tombstone[]>;
}

function verifierStore(store: string): void {
  if (!estTableModule(store) && !STORES_ENTREES.has(store)) throw new ErreurTable(`Table inconnue : ${String(store)}`);
}

function verifierTable(table: string): void {
  if (!estTableModule(table)) throw new ErreurTable(`Table inconnue : ${String(table)}`);
}

/** Refuses a batch that names a store it may not touch, before anything is written. */
function verifierLot(lot: LotEcritures): void {
  for (const t of lot.vider ?? []) verifierTable(t);
  for (const s of lot.supprimer ?? []) verifierTable(s.table);
  for (const e of lot.ecrire ?? []) verifierTable(e.table);
  for (const e of lot.entrees ?? []) {
    if (!STORES_ENTREES.has(e.store)) throw new ErreurTable(`Table inconnue : ${String(e.store)}`);
    // The tombstone list keeps its rules (unique pairs, at most 2000): only `tombstones` changes it.
    if (e.store === 'meta' && (e.entree as Partial<EntreeCleValeur>).cle === CLE_TOMBSTONES) {
      throw new Error('La liste des suppressions ne se remplace pas directement.');
    }
  }
}

/** Stores a batch names, for the transaction's scope. */
function storesDuLot(lot: LotEcritures): StoreLot[] {
  return [
    ...(lot.vider ?? []),
    ...(lot.supprimer ?? []).map((s) => s.table),
    ...(lot.ecrire ?? []).map((e) => e.table),
    ...(lot.entrees ?? []).map((e) => e.store),
  ];
}

function lecture(tx: IDBTransaction, tombstones: Promise<Tombstone[]>): LectureLot {
  return {
    fiche: (table, id) => attendre(tx.objectStore(table).get(id) as IDBRequest<FicheModule | undefined>),
    fiches: (table) => attendre(tx.objectStore(table).getAll() as IDBRequest<FicheModule[]>),
    entree: <T>(store: StoreEntrees, cle: IDBValidKey) => attendre(tx.objectStore(store).get(cle) as IDBRequest<T | undefined>),
    entrees: <T>(store: StoreEntrees) => attendre(tx.objectStore(store).getAll() as IDBRequest<T[]>),
    tombstones: () => tombstones.then((l) => [...l]),
  };
}

const lireListe = (tx: IDBTransaction): Promise<Tombstone[]> =>
  attendre(tx.objectStore('meta').get(CLE_TOMBSTONES)).then((e) => normaliserTombstones((e as EntreeCleValeur | undefined)?.valeur));

/** A read started now but awaited later: its failure is the transaction's, not an unhandled one. */
function plusTard<T>(p: Promise<T>): Promise<T> {
  p.catch(() => undefined);
  return p;
}

interface Portee {
  stores: readonly string[];
  /** The tombstone list is read (the batch may change it). */
  tombstones: boolean;
  /** The last journal entry is read (the batch may append). */
  journal: boolean;
}

/**
 * The one write path: one read-write transaction over `portee`, the plan decided from its reads,
 * its writes issued and committed, then published to the change feed. Answers the plan's
 * `resultat` and the journal entries added.
 */
async function executerLot<R>(portee: Portee, preparer: (l: LectureLot) => PlanLot<R> | Promise<PlanLot<R>>): Promise<{ resultat: R; journal: EntreeJournal[] }> {
  let releve = creerReleve();
  const fait = await executerTransaction(portee.stores, 'readwrite', async (tx) => {
    // These reads go out with the preparer's own: one round trip to the engine, not three.
    const tombstones = portee.tombstones ? plusTard(lireListe(tx)) : Promise.resolve([]);
    const derniere = portee.journal ? plusTard(derniereEntree(tx)) : Promise.resolve(undefined);
    const plan = await preparer(lecture(tx, tombstones));
    verifierLot(plan);
    releve = creerReleve(plan.origine);
    const avant: AvantLot = { derniere: await derniere };
    if (portee.tombstones) avant.tombstones = await tombstones;
    const { requetes, journal } = emettre(tx, plan, avant, releve);
    validerSansAttendre(tx);
    await Promise.all(requetes);
    return { resultat: plan.resultat, journal };
  });
  const ecriture = releve.fige();
  if (ecriture) publierEcriture(ecriture);
  return fait;
}

/**
 * Reads what `preparer` asks for and applies the batch it returns, in one transaction over
 * `stores` (plus the journal and the tombstone list). Resolves with the plan's `resultat` once
 * committed. A refusal (ErreurTable), an error thrown by `preparer` or any storage error
 * undoes everything.
 */
export async function lireEtEcrire<R>(stores: readonly StoreLot[], preparer: (l: LectureLot) => PlanLot<R> | Promise<PlanLot<R>>): Promise<R> {
  for (const s of stores) verifierStore(s);
  const portee = { stores: [...new Set<string>([...stores, 'journal', 'meta'])], tombstones: true, journal: true };
  return (await executerLot(portee, preparer)).resultat;
}

/**
 * Applies a batch decided without reading (a restore, an account with its identity, plain
 * entries, a journal entry): its transaction covers only what it writes, and it reads the
 * tombstone list and the last journal entry only when it changes them. Answers the journal
 * entries added.
 */
export async function appliquerEcritures(lot: LotEcritures): Promise<EntreeJournal[]> {
  verifierLot(lot);
  const tombstones = toucheTombstones(lot);
  const journal = (lot.journal ?? []).length > 0;
  const stores = new Set<string>(storesDuLot(lot));
  if (tombstones) stores.add('meta');
  if (journal) stores.add('journal');
  if (stores.size === 0) return [];
  return (await executerLot({ stores: [...stores], tombstones, journal }, () => ({ ...lot, resultat: undefined }))).journal;
}
