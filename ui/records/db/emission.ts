// Issuing a batch's writes inside its transaction, in order and without awaiting in between
// (requests of one transaction run in order), while noting them for the change feed.
import type { Releve } from './flux';
import { entreeSuivante } from './journal';
import { attendre } from './requetes';
import { CLE_TOMBSTONES } from './schema';
import { cleTombstone, fusionnerTombstones } from './tombstones';
import type { EntreeCleValeur, EntreeJournal, Tombstone } from './types';
import type { LotEcritures } from './lot';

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

/** Whether the batch can change the tombstone list (the list is read only then). */
export function toucheTombstones(lot: LotEcritures): boolean {
  return (lot.tombstones ?? []).length > 0 || (lot.ecrire ?? []).some((e) => e.garderTombstone !== true);
}

/** What the batch reads before it writes: the tombstone list (when it may change it) and the last journal entry (when it appends). */
export interface AvantLot {
  tombstones?: Tombstone[];
  derniere?: EntreeJournal;
}

/**
 * Issues every write of `lot`, noting each in `releve`; answers the requests to await and the
 * journal entries added. A request refused on the spot (a record that cannot be cloned) throws,
 * and aborts the transaction: the requests already issued then fail too, and nobody awaits them.
 */
export function emettre(tx: IDBTransaction, lot: LotEcritures, avant: AvantLot, releve: Releve): { requetes: Promise<unknown>[]; journal: EntreeJournal[] } {
  const requetes: Promise<unknown>[] = [];
  const journal: EntreeJournal[] = [];
  try {
    emettreDans(tx, lot, avant, releve, requetes, journal);
  } catch (e) {
    for (const p of requetes) p.catch(() => undefined);
    throw e;
  }
  return { requetes, journal };
}

function emettreDans(tx: IDBTransaction, lot: LotEcritures, avant: AvantLot, releve: Releve, requetes: Promise<unknown>[], journal: EntreeJournal[]): void {
  for (const table of lot.vider ?? []) {
    releve.vider(table);
    requetes.push(attendre(tx.objectStore(table).clear()));
  }
  for (const { table, id } of lot.supprimer ?? []) {
    releve.supprimer(table, id);
    requetes.push(attendre(tx.objectStore(table).delete(id)));
  }
  for (const { table, fiche } of lot.ecrire ?? []) {
    releve.ecrire(table, fiche.id);
    requetes.push(attendre(tx.objectStore(table).put(fiche)));
  }
  for (const { store, entree } of lot.entrees ?? []) {
    releve.store(store);
    requetes.push(attendre(tx.objectStore(store).put(entree)));
  }
  if (avant.tombstones) {
    const liste = listeApresLot(avant.tombstones, lot);
    if (!memeListe(liste, avant.tombstones)) {
      const entree: EntreeCleValeur<Tombstone[]> = { cle: CLE_TOMBSTONES, valeur: liste };
      releve.store('meta');
      requetes.push(attendre(tx.objectStore('meta').put(entree)));
    }
  }
  let precedente = avant.derniere;
  for (const d of lot.journal ?? []) {
    const entree = entreeSuivante(precedente, d.utilisateur, d.action, d.cible, d.details);
    releve.store('journal');
    // add, not put: an entry is never overwritten
    requetes.push(attendre(tx.objectStore('journal').add(entree)));
    journal.push(entree);
    precedente = entree;
  }
}
