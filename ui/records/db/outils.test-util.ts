// Helpers shared by the database and journal tests: direct store access that bypasses the rules.
import { vi } from 'vitest';
import { executerTransaction } from './connexion';
import { attendre } from './requetes';

export function lireStore<T = Record<string, unknown>>(store: string): Promise<T[]> {
  return executerTransaction([store], 'readonly', (tx) => attendre(tx.objectStore(store).getAll() as IDBRequest<T[]>));
}

export function modifierStore(store: string, travail: (os: IDBObjectStore) => void): Promise<void> {
  return executerTransaction([store], 'readwrite', async (tx) => {
    travail(tx.objectStore(store));
  });
}

/**
 * Makes the next journal appends fail the way a real store does: an entry with the id they will
 * use is already there, so `add` meets a ConstraintError and the transaction aborts.
 * Returns the restore function of the spy.
 */
export async function faireEchouerJournal(): Promise<() => void> {
  await modifierStore('journal', (os) => os.put({ id: 'deja-la', horodatage: '2000-01-01T00:00:00.000Z' }));
  const add = IDBObjectStore.prototype.add;
  const espion = vi.spyOn(IDBObjectStore.prototype, 'add').mockImplementation(function (this: IDBObjectStore, valeur: unknown, cle?: IDBValidKey) {
    return add.call(this, this.name === 'journal' ? { ...(valeur as object), id: 'deja-la' } : valeur, cle);
  });
  return () => espion.mockRestore();
}
