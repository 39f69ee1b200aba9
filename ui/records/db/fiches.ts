// The record write operations: every create, edit and delete of a module record passes here,
// stamping metadata, keeping the tombstone list and journaling, all in one batch.
import { executerTransaction } from './connexion';
import { estampillerFiche, identifiantOuNouveau, versionStockee } from './estampille';
import type { OrigineEcriture } from './flux';
import { ErreurTable, lireEtEcrire } from './lot';
import { attendre } from './requetes';
import { CLE_TOMBSTONES, estTableModule, TABLES_MODULES, type TableModule } from './schema';
import { normaliserTombstones } from './tombstones';
import type { EntreeCleValeur, FicheModule, FichePartielle, Tombstone } from './types';

/**
 * The record changed since the version an edit or a delete started from (another device's change
 * applied meanwhile): nothing was written, so that change is not overwritten unseen.
 */
export class ErreurVersionDepassee extends Error {
  override name = 'ErreurVersionDepassee';
  constructor(readonly stockee: FicheModule) {
    super(`Fiche ${stockee.id} modifiée entre-temps (version ${String(stockee.version_enregistrement)})`);
  }
}

/** Options of a record write made from what a user saw. */
export interface OptionsEcriture {
  /** The version the edit started from: refused with ErreurVersionDepassee when the stored one is past it. */
  versionBase?: number;
  /** Who asks, for the change feed (the workspace's own writes). */
  origine?: OrigineEcriture;
}

/** Options of a deletion made from what a user saw. */
export interface OptionsSuppression {
  /**
   * Id → version the user saw: a record stored past its version refuses the whole deletion
   * (ErreurVersionDepassee), it was changed meanwhile.
   */
  versions?: ReadonlyMap<string, number>;
  /** Who asks, for the change feed (the workspace's own writes). */
  origine?: OrigineEcriture;
}

function verifierTable(table: string): asserts table is TableModule {
  if (!estTableModule(table)) throw new ErreurTable(`Table inconnue : ${String(table)}`);
}

/**
 * Creates or updates one record of `table` and returns the stored record. Replaying an
 * operation already applied (same id and `op_uuid`) returns the stored record untouched.
 * Outside training mode, clears the record's tombstone and journals the write.
 * Rejects (and writes nothing) on an unknown table or any storage error.
 */
export async function ecrireFiche(
  table: string,
  fiche: FichePartielle,
  utilisateur: string,
  formation = false,
  options: OptionsEcriture = {},
): Promise<FicheModule> {
  verifierTable(table);
  const entrante: FichePartielle = typeof fiche === 'object' && fiche !== null ? fiche : {};
  const maintenant = new Date().toISOString();
  const id = identifiantOuNouveau(entrante.id);
  const op = identifiantOuNouveau(entrante.op_uuid);
  const enFormation = formation === true;

  return lireEtEcrire([table], async (l) => {
    const stockee = await l.fiche(table, id);
    if (stockee && stockee.op_uuid === op) return { resultat: stockee };
    if (options.versionBase !== undefined && stockee && versionStockee(stockee.version_enregistrement) > options.versionBase) {
      throw new ErreurVersionDepassee(stockee);
    }
    const nouvelle = estampillerFiche(stockee, { ...entrante, id, op_uuid: op }, maintenant, enFormation);
    const { origine } = options;
    if (enFormation) return { ecrire: [{ table, fiche: nouvelle, garderTombstone: true }], origine, resultat: nouvelle };
    const action = stockee ? 'MODIFICATION' : 'CREATION';
    const details = `version=${nouvelle.version_enregistrement}`;
    return {
      ecrire: [{ table, fiche: nouvelle }],
      journal: [{ utilisateur, action, cible: `${table}:${id}`, details }],
      origine,
      resultat: nouvelle,
    };
  });
}

/**
 * Deletes the records with `ids` from `table` (unknown ids are ignored but still marked),
 * marks each one with a tombstone and journals one grouped deletion. Returns the number of ids given.
 */
export async function supprimerFiches(
  table: string,
  ids: readonly string[],
  utilisateur: string,
  options: OptionsSuppression = {},
): Promise<number> {
  verifierTable(table);
  const liste = Array.isArray(ids) ? ids.map((id) => String(id)) : [];
  if (liste.length === 0) return 0;
  const maintenant = new Date().toISOString();
  const auteur = utilisateur === undefined || utilisateur === null ? '' : String(utilisateur);

  return lireEtEcrire([table], async (l) => {
    for (const [id, version] of options.versions ?? []) {
      const stockee = await l.fiche(table, id);
      if (stockee && versionStockee(stockee.version_enregistrement) > version) throw new ErreurVersionDepassee(stockee);
    }
    return {
      supprimer: liste.map((id) => ({ table, id })),
      tombstones: liste.map((id) => ({ table, id, deleted_at: maintenant, deleted_by: auteur })),
      journal: [{ utilisateur: auteur, action: 'SUPPRESSION_GROUPEE', cible: table, details: `nb=${liste.length}` }],
      origine: options.origine,
      resultat: liste.length,
    };
  });
}

async function lireListeTombstones(tx: IDBTransaction): Promise<Tombstone[]> {
  const entree = (await attendre(tx.objectStore('meta').get(CLE_TOMBSTONES))) as EntreeCleValeur | undefined;
  return normaliserTombstones(entree?.valeur);
}

/** The stored tombstone list (empty when missing or not a list). */
export function lireTombstones(): Promise<Tombstone[]> {
  return executerTransaction(['meta'], 'readonly', lireListeTombstones);
}

/** Every module table (catalogue order) and the tombstone list, read together as one consistent state. */
export function lireModulesEtTombstones(): Promise<{ tables: Map<TableModule, FicheModule[]>; tombstones: Tombstone[] }> {
  return executerTransaction([...TABLES_MODULES, 'meta'], 'readonly', async (tx) => {
    const [listes, tombstones] = await Promise.all([
      Promise.all(TABLES_MODULES.map((t) => attendre(tx.objectStore(t).getAll() as IDBRequest<FicheModule[]>))),
      lireListeTombstones(tx),
    ]);
    return { tables: new Map(TABLES_MODULES.map((t, i) => [t, listes[i]!])), tombstones };
  });
}

export { ErreurTable };

/**
 * The records named (undefined where none is stored) and the tombstone list, read together as
 * one consistent state: what changed records look like now.
 */
export function lireFichesEtTombstones(
  cles: ReadonlyMap<TableModule, ReadonlySet<string>>,
): Promise<{ fiches: Map<TableModule, Map<string, FicheModule | undefined>>; tombstones: Tombstone[] }> {
  const tables = [...cles.keys()];
  return executerTransaction([...tables, 'meta'], 'readonly', async (tx) => {
    const lectures = tables.flatMap((table) =>
      [...cles.get(table)!].map(async (id) => [table, id, (await attendre(tx.objectStore(table).get(id))) as FicheModule | undefined] as const),
    );
    const [lues, tombstones] = await Promise.all([Promise.all(lectures), lireListeTombstones(tx)]);
    const fiches = new Map<TableModule, Map<string, FicheModule | undefined>>(tables.map((t) => [t, new Map()]));
    for (const [table, id, fiche] of lues) fiches.get(table)!.set(id, fiche);
    return { fiches, tombstones };
  });
}
