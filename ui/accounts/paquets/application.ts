// Applying a checked package in one transaction: incoming deletions first, then the merge of
// each module table; the records are put as they are (no new version, no journal entry per
// record). A storage failure undoes everything.
import {
  attendre,
  CLE_TOMBSTONES,
  cleTombstone,
  executerTransaction,
  normaliserTombstones,
  TABLES_MODULES,
  type EntreeCleValeur,
  type FicheModule,
  type TableModule,
  type Tombstone,
} from '../../records/db';
import { validerSansAttendre } from '../../records/db/requetes';
import { derniereEntree, entreeSuivante } from '../../records/journal/journal';
import type { ConflitSync } from '../conflits/types';
import { tombstonesDeModules, type PaquetValide } from './format';
import { fusionnerTable, planifierTombstones } from './fusion';

export interface BilanPaquet {
  ajoutes: number;
  remplaces: number;
  supprimes: number;
  conflits: ConflitSync[];
}

/** A failure of the database itself: the transaction was undone. */
export class ErreurStockagePaquet extends Error {
  override name = 'ErreurStockagePaquet';
  constructor(cause: unknown) {
    super(cause instanceof Error ? `${cause.name} : ${cause.message}` : String(cause), { cause });
  }
}

const STORES = [...TABLES_MODULES, 'meta', 'journal'];

function lireTables(tx: IDBTransaction): Promise<Map<TableModule, Map<string, FicheModule>>> {
  return Promise.all(TABLES_MODULES.map((t) => attendre(tx.objectStore(t).getAll() as IDBRequest<FicheModule[]>))).then((listes) => {
    const tables = new Map<TableModule, Map<string, FicheModule>>();
    TABLES_MODULES.forEach((t, i) => tables.set(t, new Map(listes[i]!.map((f) => [String(f.id), f]))));
    return tables;
  });
}

/**
 * Deletions, then per table (catalogue order) additions and replacements; conflicts are
 * returned for the user. A record that the package makes live again loses its tombstone, as a
 * record written through the ordinary write path does. Journals "SYNC_TOMBSTONES" when the
 * deletions removed at least one record.
 */
export async function appliquerPaquet(paquet: PaquetValide, utilisateur: string): Promise<BilanPaquet> {
  try {
    return await executerTransaction(STORES, 'readwrite', async (tx) => {
      const [tables, entreeListe, derniere] = await Promise.all([
        lireTables(tx),
        attendre(tx.objectStore('meta').get(CLE_TOMBSTONES)) as Promise<EntreeCleValeur | undefined>,
        derniereEntree(tx),
      ]);
      const listeAvant = normaliserTombstones(entreeListe?.valeur);
      const plan = planifierTombstones(
        paquet.tombstones,
        (table, id) => tables.get(table as TableModule)?.get(id),
        listeAvant,
      );
      const ecritures: Promise<unknown>[] = [];
      for (const { table, id } of plan.supprimees) {
        tables.get(table as TableModule)?.delete(id);
        ecritures.push(attendre(tx.objectStore(table).delete(id)));
      }
      const bilan: BilanPaquet = { ajoutes: 0, remplaces: 0, supprimes: plan.supprimees.length, conflits: [] };
      const vivantes = new Set<string>();
      for (const table of TABLES_MODULES) {
        const entrantes = paquet.tables.get(table);
        if (!entrantes) continue;
        const fusion = fusionnerTable([...tables.get(table)!.values()], entrantes, table, plan.liste);
        const store = tx.objectStore(table);
        for (const f of [...fusion.ajoutes, ...fusion.remplaces]) {
          ecritures.push(attendre(store.put(f)));
          vivantes.add(cleTombstone({ table, id: f.id }));
        }
        bilan.ajoutes += fusion.ajoutes.length;
        bilan.remplaces += fusion.remplaces.length;
        bilan.conflits.push(...fusion.conflits);
      }
      const liste: Tombstone[] = vivantes.size > 0 ? plan.liste.filter((t) => !vivantes.has(cleTombstone(t))) : plan.liste;
      if (JSON.stringify(liste) !== JSON.stringify(listeAvant)) {
        ecritures.push(attendre(tx.objectStore('meta').put({ cle: CLE_TOMBSTONES, valeur: liste })));
      }
      if (bilan.supprimes > 0) {
        const entree = entreeSuivante(derniere, utilisateur, 'SYNC_TOMBSTONES', 'sync_locale', `nb=${bilan.supprimes}`);
        ecritures.push(attendre(tx.objectStore('journal').add(entree)));
      }
      validerSansAttendre(tx);
      await Promise.all(ecritures);
      return bilan;
    });
  } catch (e) {
    throw new ErreurStockagePaquet(e);
  }
}

/**
 * Applies a tombstone list alone (deletions of another installation) and returns the number of
 * local records removed; same rules and one transaction as a package import.
 */
export async function appliquerTombstones(liste: readonly Tombstone[], utilisateur: string): Promise<number> {
  const bilan = await appliquerPaquet({ tables: new Map(), tombstones: tombstonesDeModules(normaliserTombstones(liste)) }, utilisateur);
  return bilan.supprimes;
}
