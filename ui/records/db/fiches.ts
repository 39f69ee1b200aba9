// The record write operations: every create, edit and delete of a module record passes here,
// stamping metadata, keeping the tombstone list and journaling, all in one transaction.
import { genererUuid } from '../crypto/aleatoire';
import { derniereEntree, entreeSuivante } from '../journal/journal';
import { executerTransaction } from './connexion';
import { attendre, validerSansAttendre } from './requetes';
import { CLE_TOMBSTONES, estTableModule } from './schema';
import { fusionnerTombstones, normaliserTombstones, retirerTombstone } from './tombstones';
import type { EntreeCleValeur, FicheModule, FichePartielle, Tombstone } from './types';

export class ErreurTable extends Error {
  override name = 'ErreurTable';
}

function verifierTable(table: string): void {
  if (!estTableModule(table)) throw new ErreurTable(`Table inconnue : ${String(table)}`);
}

/** A caller-supplied identifier as text, or a fresh UUID when absent or empty. */
function identifiantOuNouveau(v: unknown): string {
  const texte = v === undefined || v === null ? '' : String(v);
  return texte === '' ? genererUuid() : texte;
}

/** A stored version read defensively: anything but a non-negative number counts as 0. */
function versionStockee(v: unknown): number {
  const n = typeof v === 'number' ? v : Number.NaN;
  return Number.isFinite(n) && n >= 0 ? Math.floor(n) : 0;
}

async function lireListeTombstones(tx: IDBTransaction): Promise<Tombstone[]> {
  const entree = (await attendre(tx.objectStore('meta').get(CLE_TOMBSTONES))) as EntreeCleValeur | undefined;
  return normaliserTombstones(entree?.valeur);
}

function ecrireListeTombstones(tx: IDBTransaction, liste: Tombstone[]): Promise<IDBValidKey> {
  const entree: EntreeCleValeur<Tombstone[]> = { cle: CLE_TOMBSTONES, valeur: liste };
  return attendre(tx.objectStore('meta').put(entree));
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
): Promise<FicheModule> {
  verifierTable(table);
  const entrante: FichePartielle = typeof fiche === 'object' && fiche !== null ? fiche : {};
  const maintenant = new Date().toISOString();
  const id = identifiantOuNouveau(entrante.id);
  const op = identifiantOuNouveau(entrante.op_uuid);

  return executerTransaction([table, 'journal', 'meta'], 'readwrite', async (tx) => {
    const store = tx.objectStore(table);
    // The three reads go out together: one round trip to the engine instead of three.
    const [stockee, tombstones, derniere] = await Promise.all([
      attendre(store.get(id)) as Promise<Record<string, unknown> | undefined>,
      lireListeTombstones(tx),
      derniereEntree(tx),
    ]);
    if (stockee && stockee.op_uuid === op) return stockee as FicheModule;

    const version = stockee ? versionStockee(stockee.version_enregistrement) + 1 : 1;
    const creeLe = stockee && typeof stockee.cree_le === 'string' && stockee.cree_le !== '' ? stockee.cree_le : maintenant;
    const nouvelle: FicheModule = {
      est_exemple: false,
      ...stockee,
      ...entrante,
      id,
      op_uuid: op,
      version_enregistrement: version,
      cree_le: creeLe,
      modifie_le: maintenant,
      est_formation: formation === true,
    };
    const ecritures: Promise<unknown>[] = [attendre(store.put(nouvelle))];
    if (formation !== true) {
      const reste = retirerTombstone(tombstones, table, id);
      if (reste !== tombstones) ecritures.push(ecrireListeTombstones(tx, reste));
      const action = stockee ? 'MODIFICATION' : 'CREATION';
      const entree = entreeSuivante(derniere, utilisateur, action, `${table}:${id}`, `version=${version}`);
      // add, not put: an entry is never overwritten
      ecritures.push(attendre(tx.objectStore('journal').add(entree)));
    }
    validerSansAttendre(tx);
    await Promise.all(ecritures);
    return nouvelle;
  });
}

/**
 * Deletes the records with `ids` from `table` (unknown ids are ignored but still marked),
 * marks each one with a tombstone and journals one grouped deletion. Returns the number of ids given.
 */
export async function supprimerFiches(table: string, ids: readonly string[], utilisateur: string): Promise<number> {
  verifierTable(table);
  const liste = Array.isArray(ids) ? ids.map((id) => String(id)) : [];
  if (liste.length === 0) return 0;
  const maintenant = new Date().toISOString();
  const auteur = utilisateur === undefined || utilisateur === null ? '' : String(utilisateur);

  return executerTransaction([table, 'journal', 'meta'], 'readwrite', async (tx) => {
    const store = tx.objectStore(table);
    const [, tombstones, derniere] = await Promise.all([
      Promise.all(liste.map((id) => attendre(store.delete(id)))),
      lireListeTombstones(tx),
      derniereEntree(tx),
    ]);
    const marques = liste.map((id) => ({ table, id, deleted_at: maintenant, deleted_by: auteur }));
    const entree = entreeSuivante(derniere, auteur, 'SUPPRESSION_GROUPEE', table, `nb=${liste.length}`);
    const ecritures = [
      ecrireListeTombstones(tx, fusionnerTombstones(tombstones, marques)),
      attendre(tx.objectStore('journal').add(entree)),
    ];
    validerSansAttendre(tx);
    await Promise.all(ecritures);
    return liste.length;
  });
}

/** The stored tombstone list (empty when missing or not a list). */
export function lireTombstones(): Promise<Tombstone[]> {
  return executerTransaction(['meta'], 'readonly', lireListeTombstones);
}
