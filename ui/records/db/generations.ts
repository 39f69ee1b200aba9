// A token per module store that changes with every committed write to it (read from the change
// feed), kept in localStorage so it survives reloads. Whatever is built from a store's content (the
// first rows of a list, kept to show them before the whole store is read) is stamped with the token
// read just before its reading transaction was created, and holds only while the token is the same.
//
// Why that is sound: the token changes only once a write has committed, so a read stamped with the
// new token was created after the commit and sees the write. A read stamped before it (whether it
// saw the write or not) holds a token that has changed since: a needless rebuild at worst, never a
// stale one. An aborted write changes nothing. A token that cannot be written is removed, and no
// stamp matches a missing one. Left open: a page killed between a commit and its feed (the same
// task's end) keeps the old token; the whole store is read at the next opening anyway and replaces
// the first rows shown from it.
import { ecrireCle, lireCle, stockageLocal, supprimerCle, type Stockage } from '../../base/stockage';
import { ecouterEcritures } from './flux';

/** One key per store, so that writes to two stores never overwrite each other's token. */
export const PREFIXE_GENERATION = 'quorix-generation-fiches-v1:';

let stockage: () => Stockage | undefined = stockageLocal;
/** Tests give their own storage (the default is the page's localStorage). */
export function utiliserStockageGenerations(s: () => Stockage | undefined): void {
  stockage = s;
}

let compteur = 0;
const nouveauJeton = () => `${Date.now().toString(36)}.${(compteur++).toString(36)}.${Math.random().toString(36).slice(2)}`;

/** Writes a token and reads it back; a store that did not keep it has none. */
function enregistrer(s: Stockage, table: string, jeton: string): boolean {
  ecrireCle(s, PREFIXE_GENERATION + table, jeton);
  if (lireCle(s, PREFIXE_GENERATION + table) === jeton) return true;
  supprimerCle(s, PREFIXE_GENERATION + table);
  return false;
}

/**
 * The token to stamp a read of `table` with, taken just before its transaction is created (one is
 * made for a table that has none yet). Undefined without usable storage: nothing is stamped then.
 */
export function generationPourLecture(table: string): string | undefined {
  const s = stockage();
  if (!s) return undefined;
  const actuelle = lireCle(s, PREFIXE_GENERATION + table);
  if (actuelle) return actuelle;
  const jeton = nouveauJeton();
  return enregistrer(s, table, jeton) ? jeton : undefined;
}

/** Every stamp taken on these tables stops holding. */
function changerGenerations(tables: Iterable<string>): void {
  const s = stockage();
  if (!s) return;
  for (const t of tables) enregistrer(s, t, nouveauJeton());
}

ecouterEcritures((e) => changerGenerations(e.fiches.keys()));
