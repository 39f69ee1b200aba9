// Access to the page's localStorage and sessionStorage. Reaching them can itself throw (blocked
// storage, private modes), so callers get undefined and fall back to their defaults.

export type Stockage = Pick<Storage, 'getItem' | 'setItem' | 'removeItem'>;

export function stockageLocal(): Stockage | undefined {
  try {
    return globalThis.localStorage ?? undefined;
  } catch {
    return undefined;
  }
}

export function stockageSession(): Stockage | undefined {
  try {
    return globalThis.sessionStorage ?? undefined;
  } catch {
    return undefined;
  }
}

/** Reads a key; a missing store or a storage error gives null. */
export function lireCle(stockage: Stockage | undefined, cle: string): string | null {
  try {
    return stockage?.getItem(cle) ?? null;
  } catch {
    return null;
  }
}

/** Writes a key; storage errors are ignored (a full or blocked store must not break a screen). */
export function ecrireCle(stockage: Stockage | undefined, cle: string, valeur: string): void {
  try {
    stockage?.setItem(cle, valeur);
  } catch {
    /* ignored */
  }
}

export function supprimerCle(stockage: Stockage | undefined, cle: string): void {
  try {
    stockage?.removeItem(cle);
  } catch {
    /* ignored */
  }
}
