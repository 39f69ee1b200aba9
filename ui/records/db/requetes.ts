// Promise forms of IndexedDB requests and transactions. Awaiting these inside a transaction is
// safe: the continuation runs in the microtask after the request's event, while the
// transaction is still active. Awaiting anything else (a timer, WebCrypto) lets it commit.

export function attendre<T>(requete: IDBRequest<T>): Promise<T> {
  return new Promise((resoudre, rejeter) => {
    requete.onsuccess = () => resoudre(requete.result);
    requete.onerror = () => rejeter(requete.error ?? new Error('Erreur de stockage.'));
  });
}

/** Settles when the transaction commits; rejects with its error when it aborts. */
export function finDeTransaction(tx: IDBTransaction): Promise<void> {
  return new Promise((resoudre, rejeter) => {
    tx.oncomplete = () => resoudre();
    tx.onabort = () => rejeter(tx.error ?? new Error('Transaction annulée.'));
  });
}

/** Aborts unless already finished (an abort on a finished transaction throws). */
export function annulerSilencieusement(tx: IDBTransaction): void {
  try {
    tx.abort();
  } catch {
    // already committed or aborted
  }
}

/**
 * Asks for the commit as soon as the last request is issued, instead of after its result has
 * come back to the page: one round trip to the engine less per write.
 */
export function validerSansAttendre(tx: IDBTransaction): void {
  try {
    tx.commit?.();
  } catch {
    // already finishing; the transaction commits on its own
  }
}
