// An in-memory Storage for unit tests, and one that fails on every call.
import type { Stockage } from './stockage';

export function stockageMemoire(initial: Record<string, string> = {}): Stockage & { contenu: Map<string, string> } {
  const contenu = new Map(Object.entries(initial));
  return {
    contenu,
    getItem: (k) => contenu.get(k) ?? null,
    setItem: (k, v) => void contenu.set(k, String(v)),
    removeItem: (k) => void contenu.delete(k),
  };
}

export const stockageEnPanne: Stockage = {
  getItem: () => {
    throw new Error('stockage indisponible');
  },
  setItem: () => {
    throw new Error('stockage indisponible');
  },
  removeItem: () => {
    throw new Error('stockage indisponible');
  },
};
