// Restoring a checked plaintext: the module tables it holds, the organisation identity and the
// journal entry are written in one transaction, so a failure leaves the database as it was.
import { executerTransaction, attendre, type TableModule } from '../../records/db';
import { derniereEntree, entreeSuivante } from '../../records/journal/journal';
import { validerSansAttendre } from '../../records/db/requetes';
import { CLE_STRUCTURE } from '../../records/structure/structure';
import { validerContenuSauvegarde } from './contenu';

export interface ResultatRestauration {
  tablesRestaurees: number;
  lignesRestaurees: number;
  /** The normalised identity, only when the file held one. */
  structure?: Record<string, unknown>;
}

/** A failure of the database itself (not of the file): the transaction was undone. */
export class ErreurStockageSauvegarde extends Error {
  override name = 'ErreurStockageSauvegarde';
  constructor(cause: unknown) {
    super(cause instanceof Error ? `${cause.name} : ${cause.message}` : String(cause), { cause });
  }
}

/**
 * Replaces every module table present in the plaintext (records kept as they are, with their
 * ids and metadata), stores the identity when there is one, and journals the restore. The
 * plaintext is checked whole first (ErreurContenu); then all or nothing (ErreurStockageSauvegarde).
 */
export async function appliquerSauvegarde(contenu: unknown, utilisateur: string): Promise<ResultatRestauration> {
  const valide = validerContenuSauvegarde(contenu);
  const tables = [...valide.tables.keys()] as TableModule[];
  const lignes = [...valide.tables.values()].reduce((n, l) => n + l.length, 0);
  try {
    await executerTransaction([...tables, 'parametres', 'journal'], 'readwrite', async (tx) => {
      const derniere = await derniereEntree(tx);
      const ecritures: Promise<unknown>[] = [];
      for (const [table, fiches] of valide.tables) {
        const store = tx.objectStore(table);
        // Requests of one transaction run in order: the clear comes before the puts.
        ecritures.push(attendre(store.clear()));
        for (const fiche of fiches) ecritures.push(attendre(store.put(fiche)));
      }
      if (valide.structure) ecritures.push(attendre(tx.objectStore('parametres').put({ cle: CLE_STRUCTURE, valeur: valide.structure })));
      const entree = entreeSuivante(derniere, utilisateur, 'RESTAURATION_SAUVEGARDE', 'base_locale', `tables=${tables.length};lignes=${lignes}`);
      ecritures.push(attendre(tx.objectStore('journal').add(entree)));
      validerSansAttendre(tx);
      await Promise.all(ecritures);
    });
  } catch (e) {
    throw new ErreurStockageSauvegarde(e);
  }
  const resultat: ResultatRestauration = { tablesRestaurees: tables.length, lignesRestaurees: lignes };
  if (valide.structure) resultat.structure = valide.structure;
  return resultat;
}
