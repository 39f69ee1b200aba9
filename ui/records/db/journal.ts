// The audit journal store: the next chained entry, and the reads (whole journal in order, its
// check, the latest entries). Appends go through the batch (lot.ts), inside the transaction of the
// write they record or in one of their own, so reading the last entry and adding the next one are
// never separated by another append.
import { genererUuid } from '../crypto/aleatoire';
import { sha256HexSync } from '../crypto/sha256';
import {
  EMPREINTE_INITIALE,
  comparerOrdreJournal,
  horodatageSuivant,
  texteChaine,
  texteDe,
  verifierChaine,
  type ResultatVerification,
} from './chaine';
import { executerTransaction } from './connexion';
import { attendre } from './requetes';
import type { EntreeJournal } from './types';

const STORE = 'journal';
/** Entries the journal screen shows. */
export const ENTREES_ECRAN_JOURNAL = 80;

/** The last entry in journal order (an index with equal keys is ordered by primary key). */
export async function derniereEntree(tx: IDBTransaction): Promise<EntreeJournal | undefined> {
  const curseur = await attendre(tx.objectStore(STORE).index('horodatage').openCursor(null, 'prev'));
  return curseur ? (curseur.value as EntreeJournal) : undefined;
}

/** The entry that follows `derniere` (undefined for an empty journal), with its digest. */
export function entreeSuivante(
  derniere: EntreeJournal | undefined,
  utilisateur: string,
  action: string,
  cible: string,
  details: string,
): EntreeJournal {
  const sansEmpreinte = {
    id: genererUuid(),
    horodatage: horodatageSuivant(derniere?.horodatage, Date.now()),
    utilisateur: texteDe(utilisateur),
    action: texteDe(action),
    cible: texteDe(cible),
    details: texteDe(details),
    hash_precedent: derniere ? texteDe(derniere.hash_courant) : EMPREINTE_INITIALE,
  };
  // Synchronous digest: awaiting WebCrypto here would let the transaction commit early.
  return { ...sansEmpreinte, hash_courant: sha256HexSync(texteChaine(sansEmpreinte)) };
}

/** Every entry in journal order. Read from the store itself, so an entry whose `horodatage` was
 * made unindexable by tampering is still counted and checked. */
export async function lireJournalComplet(): Promise<EntreeJournal[]> {
  const entrees = await executerTransaction([STORE], 'readonly', (tx) =>
    attendre(tx.objectStore(STORE).getAll() as IDBRequest<EntreeJournal[]>),
  );
  return entrees.sort(comparerOrdreJournal);
}

/** Checks the whole chain; on a break, gives the position of the first bad entry. */
export async function verifierJournal(): Promise<ResultatVerification> {
  return verifierChaine(await lireJournalComplet(), sha256HexSync);
}

/** The `nombre` most recent entries, newest first. */
export function lireJournalRecent(nombre: number = ENTREES_ECRAN_JOURNAL): Promise<EntreeJournal[]> {
  return executerTransaction([STORE], 'readonly', async (tx) => {
    const entrees: EntreeJournal[] = [];
    if (nombre <= 0) return entrees;
    const requete = tx.objectStore(STORE).index('horodatage').openCursor(null, 'prev');
    let curseur = await attendre(requete);
    while (curseur) {
      entrees.push(curseur.value as EntreeJournal);
      if (entrees.length >= nombre) break;
      curseur.continue();
      curseur = await attendre(requete);
    }
    return entrees;
  });
}
