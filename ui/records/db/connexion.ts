// The one connection to the database, opened on first use and kept for the life of the page.
import { ecritureBaseSupprimee, publierEcriture } from './flux';
import { NOM_BASE, STORES, TABLES_MODULES, VERSION_BASE } from './schema';
import { annulerSilencieusement, attendre, finDeTransaction } from './requetes';

let connexion: Promise<IDBDatabase> | null = null;

/** Creates the stores and indexes that do not exist yet. */
function creerManquants(base: IDBDatabase, tx: IDBTransaction): void {
  for (const def of STORES) {
    const store = base.objectStoreNames.contains(def.nom)
      ? tx.objectStore(def.nom)
      : base.createObjectStore(def.nom, { keyPath: def.cle });
    for (const nom of def.index) {
      if (!store.indexNames.contains(nom)) store.createIndex(nom, nom);
    }
  }
}

function ouvrir(): Promise<IDBDatabase> {
  return new Promise((resoudre, rejeter) => {
    let requete: IDBOpenDBRequest;
    try {
      requete = indexedDB.open(NOM_BASE, VERSION_BASE);
    } catch (e) {
      rejeter(e);
      return;
    }
    requete.onupgradeneeded = () => {
      if (requete.transaction) creerManquants(requete.result, requete.transaction);
    };
    requete.onsuccess = () => {
      const base = requete.result;
      // Let another page delete or upgrade the database; the next call reopens it.
      base.onversionchange = () => {
        base.close();
        connexion = null;
      };
      base.onclose = () => {
        connexion = null;
      };
      resoudre(base);
    };
    requete.onerror = () => rejeter(requete.error ?? new Error("Ouverture de la base impossible."));
  });
}

/** The open database (opened once; a failed opening is retried at the next call). */
export function ouvrirBase(): Promise<IDBDatabase> {
  if (!connexion) {
    connexion = ouvrir();
    connexion.catch(() => {
      connexion = null;
    });
  }
  return connexion;
}

/** Closes the connection (tests, and before deleting the database). */
export async function fermerBase(): Promise<void> {
  const ouverte = connexion;
  connexion = null;
  if (ouverte) (await ouverte.catch(() => null))?.close();
}

/** Closes and deletes the whole database (every store changed wholesale, for the change feed). */
export async function supprimerBase(): Promise<void> {
  await fermerBase();
  await attendre(indexedDB.deleteDatabase(NOM_BASE));
  publierEcriture(ecritureBaseSupprimee(TABLES_MODULES, STORES.map((s) => s.nom)));
}

/**
 * Runs `travail` in one transaction over `stores` and resolves with its result once the
 * transaction has committed. If `travail` throws or a request fails, everything is undone.
 * `travail` may only await requests of this transaction. `justeAvant` runs in the same task just
 * before the transaction is created (a read takes its generation stamp there). Writes go through
 * the batch (lot.ts), which records them for the change feed.
 */
export async function executerTransaction<T>(
  stores: readonly string[],
  mode: IDBTransactionMode,
  travail: (tx: IDBTransaction) => Promise<T>,
  justeAvant?: () => void,
): Promise<T> {
  const base = await ouvrirBase();
  justeAvant?.();
  const tx = base.transaction([...stores], mode);
  const fin = finDeTransaction(tx);
  let resultat: T;
  try {
    resultat = await travail(tx);
  } catch (e) {
    annulerSilencieusement(tx);
    await fin.catch(() => undefined);
    throw e;
  }
  await fin;
  return resultat;
}
