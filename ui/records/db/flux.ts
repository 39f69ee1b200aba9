// The change feed: one typed record of every write the database committed. The batch notes what
// it changes while it issues its requests and hands the record to the subscribers once the
// transaction has committed; an aborted transaction gives nothing. Whatever follows the data (the
// kept first rows, the LAN publish, the "data changed" signal, summaries) reads this feed instead
// of being told by each writer.
import { estTableModule, type TableModule } from './schema';

/**
 * Who asked for a write, for subscribers that leave some out. `espace`: the module workspace, which
 * reloads its own list after its writes (the "data changed" signal does not ask it again).
 */
export type OrigineEcriture = 'espace';

export interface FichesTouchees {
  /** Ids of the records put (created, edited, restored). */
  ecrites: ReadonlySet<string>;
  /** Ids of the records removed. */
  supprimees: ReadonlySet<string>;
}

/** What one committed write changed. */
export interface EcritureValidee {
  /** Module tables changed, each with the ids written and removed (also the tables changed whole). */
  fiches: ReadonlyMap<TableModule, FichesTouchees>;
  /** Every store the write changed, module tables included ("journal", "meta", "comptes"…). */
  stores: ReadonlySet<string>;
  /**
   * A wholesale change: module tables emptied (a restore), the database deleted, or a record id
   * that is not text. The ids listed are then not all that changed: keep nothing built from them.
   */
  enBloc: boolean;
  origine?: OrigineEcriture;
}

export type AbonneEcritures = (ecriture: EcritureValidee) => void;

const abonnes = new Set<AbonneEcritures>();

/** Calls `abonne` with every committed write from now on; returns the function that stops it. */
export function ecouterEcritures(abonne: AbonneEcritures): () => void {
  const propre = (e: EcritureValidee) => abonne(e);
  abonnes.add(propre);
  return () => void abonnes.delete(propre);
}

/** Hands a committed write to every subscriber; one that throws neither stops the others nor the writer. */
export function publierEcriture(ecriture: EcritureValidee): void {
  for (const abonne of [...abonnes]) {
    try {
      abonne(ecriture);
    } catch (e) {
      // Reported as an uncaught error, outside the write that succeeded.
      queueMicrotask(() => {
        throw e;
      });
    }
  }
}

/** Notes what a batch changes while it issues its requests; `fige` gives the record to publish after the commit. */
export interface Releve {
  vider(table: TableModule): void;
  supprimer(table: TableModule, id: unknown): void;
  ecrire(table: TableModule, id: unknown): void;
  store(nom: string): void;
  /** The record, or null when nothing was written. */
  fige(): EcritureValidee | null;
}

export function creerReleve(origine?: OrigineEcriture): Releve {
  const fiches = new Map<TableModule, { ecrites: Set<string>; supprimees: Set<string> }>();
  const stores = new Set<string>();
  let enBloc = false;
  const de = (table: TableModule) => {
    stores.add(table);
    let f = fiches.get(table);
    if (!f) fiches.set(table, (f = { ecrites: new Set(), supprimees: new Set() }));
    return f;
  };
  const noter = (table: TableModule, id: unknown, cote: 'ecrites' | 'supprimees') => {
    const f = de(table);
    // A key that is not text cannot be named to readers that look records up by id.
    if (typeof id === 'string') f[cote].add(id);
    else enBloc = true;
  };
  return {
    vider(table) {
      de(table);
      enBloc = true;
    },
    supprimer: (table, id) => noter(table, id, 'supprimees'),
    ecrire: (table, id) => noter(table, id, 'ecrites'),
    store: (nom) => void stores.add(nom),
    fige: () => (stores.size === 0 ? null : { fiches, stores, enBloc, ...(origine ? { origine } : {}) }),
  };
}

/** The record of the whole database deleted: every module table changed wholesale. */
export function ecritureBaseSupprimee(tables: readonly string[], stores: readonly string[]): EcritureValidee {
  const vides = () => ({ ecrites: new Set<string>(), supprimees: new Set<string>() });
  return {
    fiches: new Map(tables.filter(estTableModule).map((t) => [t, vides()])),
    stores: new Set(stores),
    enBloc: true,
  };
}
