// The audit journal store: append (serialised by a read-write transaction), verify, recent entries.
import { executerTransaction } from '../db/connexion';
import { attendre } from '../db/requetes';
import type { EntreeJournal } from '../db/types';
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

/**
 * Appends one entry inside `tx`, which must be a read-write transaction covering `journal`:
 * reading the last entry and adding the new one then cannot be separated by another append.
 */
export async function ajouterJournalDans(
  tx: IDBTransaction,
  utilisateur: string,
  action: string,
  cible: string,
  details: string,
): Promise<EntreeJournal> {
  const entree = entreeSuivante(await derniereEntree(tx), utilisateur, action, cible, details);
  // add, not put: an entry is never overwritten
  await attendre(tx.objectStore(STORE).add(entree));
  return entree;
}

/** Appends one entry in a transaction of its own and returns it once committed. */
export function ajouterJournal(utilisateur: string, action: string, cible: string, details: string): Promise<EntreeJournal> {
  return executerTransaction([STORE], 'readwrite', (tx) => ajouterJournalDans(tx, utilisateur, action, cible, details));
}

/** The last entry in journal order, or undefined for an empty journal. */
export function lireDerniereEntree(): Promise<EntreeJournal | undefined> {
  return executerTransaction([STORE], 'readonly', derniereEntree);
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
