// Helpers shared by the database and journal tests: direct store access that bypasses the rules.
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
