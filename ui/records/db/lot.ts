// The batch: every write that goes beyond one plain entry passes here. What to change is read
// and decided inside one read-write transaction, then deletions, record writes, plain entries,
// the tombstone list and chained journal entries are issued together: all or nothing.
import { derniereEntree, entreeSuivante } from '../journal/journal';
import { executerTransaction } from './connexion';
import { attendre, validerSansAttendre } from './requetes';
import { CLE_TOMBSTONES, estTableModule, type TableModule } from './schema';
import { noterFiche, noterTout } from './suivi';
import { cleTombstone, fusionnerTombstones, normaliserTombstones } from './tombstones';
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

function memeListe(a: readonly Tombstone[], b: readonly Tombstone[]): boolean {
  return (
    a.length === b.length &&
    a.every((t, i) => {
      const u = b[i]!;
      return t.table === u.table && t.id === u.id && t.deleted_at === u.deleted_at && t.deleted_by === u.deleted_by;
    })
  );
}

/** The list after the batch: markers merged in, then the markers of records written live dropped. */
export function listeApresLot(avant: readonly Tombstone[], lot: LotEcritures): Tombstone[] {
  let liste = lot.tombstones && lot.tombstones.length > 0 ? fusionnerTombstones(avant, lot.tombstones) : [...avant];
  const vivantes = new Set((lot.ecrire ?? []).filter((e) => e.garderTombstone !== true).map((e) => cleTombstone({ table: e.table, id: e.fiche.id })));
  if (vivantes.size > 0) liste = liste.filter((t) => !vivantes.has(cleTombstone(t)));
  return liste;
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

/** Issues every write of `lot` in order, without awaiting in between (requests of one transaction run in order). */
function emettre(tx: IDBTransaction, lot: LotEcritures, tombstonesAvant: Tombstone[], derniere: EntreeJournal | undefined): Promise<unknown>[] {
  const ecritures: Promise<unknown>[] = [];
  try {
    emettreDans(tx, lot, tombstonesAvant, derniere, ecritures);
  } catch (e) {
    // A request refused on the spot (a record that cannot be cloned) aborts the transaction:
    // the requests already issued then fail too, and nobody else awaits them.
    for (const p of ecritures) p.catch(() => undefined);
    throw e;
  }
  return ecritures;
}

function emettreDans(
  tx: IDBTransaction,
  lot: LotEcritures,
  tombstonesAvant: Tombstone[],
  derniere: EntreeJournal | undefined,
  ecritures: Promise<unknown>[],
): void {
  if ((lot.vider ?? []).length > 0) noterTout();
  for (const table of lot.vider ?? []) ecritures.push(attendre(tx.objectStore(table).clear()));
  for (const { table, id } of lot.supprimer ?? []) {
    noterFiche(table, id);
    ecritures.push(attendre(tx.objectStore(table).delete(id)));
  }
  for (const { table, fiche } of lot.ecrire ?? []) {
    noterFiche(table, fiche.id);
    ecritures.push(attendre(tx.objectStore(table).put(fiche)));
  }
  for (const { store, entree } of lot.entrees ?? []) ecritures.push(attendre(tx.objectStore(store).put(entree)));
  const liste = listeApresLot(tombstonesAvant, lot);
  if (!memeListe(liste, tombstonesAvant)) {
    const entree: EntreeCleValeur<Tombstone[]> = { cle: CLE_TOMBSTONES, valeur: liste };
    ecritures.push(attendre(tx.objectStore('meta').put(entree)));
  }
  let precedente = derniere;
  for (const d of lot.journal ?? []) {
    const entree = entreeSuivante(precedente, d.utilisateur, d.action, d.cible, d.details);
    // add, not put: an entry is never overwritten
    ecritures.push(attendre(tx.objectStore('journal').add(entree)));
    precedente = entree;
  }
}

/**
 * Reads what `preparer` asks for and applies the batch it returns, in one transaction over
 * `stores` (plus the journal and the tombstone list). Resolves with the plan's `resultat` once
 * committed. A refusal (ErreurTable), an error thrown by `preparer` or any storage error
 * undoes everything.
 */
export async function lireEtEcrire<R>(stores: readonly StoreLot[], preparer: (l: LectureLot) => PlanLot<R> | Promise<PlanLot<R>>): Promise<R> {
  for (const s of stores) verifierStore(s);
  const portee = [...new Set<string>([...stores, 'journal', 'meta'])];
  return executerTransaction(portee, 'readwrite', async (tx) => {
    // Both reads go out with the preparer's own: one round trip to the engine, not three.
    const tombstones = attendre(tx.objectStore('meta').get(CLE_TOMBSTONES)).then((e) => normaliserTombstones((e as EntreeCleValeur | undefined)?.valeur));
    const derniere = derniereEntree(tx);
    tombstones.catch(() => undefined);
    derniere.catch(() => undefined);
    const plan = await preparer(lecture(tx, tombstones));
    verifierLot(plan);
    const ecritures = emettre(tx, plan, await tombstones, await derniere);
    validerSansAttendre(tx);
    await Promise.all(ecritures);
    return plan.resultat;
  });
}

/** Applies a batch decided without reading (a restore, an account with its identity). */
export async function appliquerEcritures(lot: LotEcritures): Promise<void> {
  verifierLot(lot);
  await lireEtEcrire(storesDuLot(lot), () => ({ ...lot, resultat: undefined }));
}
