// Which records were written since a reader last took the list: the LAN publish sends those
// records rather than every table. Noted when a batch issues its writes, so any read started
// after the list is taken sees them (transactions over the same stores run in order); a write
// noted after that is taken by the next reader.
import type { TableModule } from './schema';

/** Past this many records, a reader is told to take everything again instead. */
export const MAX_FICHES_SUIVIES = 2000;

export interface FichesModifiees {
  /** Everything may have changed (tables emptied, database deleted, too many writes). */
  tout: boolean;
  /** Ids written or deleted, by table. */
  cles: Map<TableModule, Set<string>>;
  nombre: number;
}

const vide = (tout: boolean): FichesModifiees => ({ tout, cles: new Map(), nombre: 0 });

/** From the start nothing is known to have been published: everything counts as changed. */
let courantes = vide(true);

export function noterFiche(table: TableModule, id: unknown): void {
  if (courantes.tout) return;
  if (typeof id !== 'string' || courantes.nombre >= MAX_FICHES_SUIVIES) {
    courantes = vide(true);
    return;
  }
  let ids = courantes.cles.get(table);
  if (!ids) courantes.cles.set(table, (ids = new Set()));
  if (!ids.has(id)) {
    ids.add(id);
    courantes.nombre++;
  }
}

export function noterTout(): void {
  courantes = vide(true);
}

/** The records written since the last call, and a fresh list for the next one. */
export function prendreFichesModifiees(): FichesModifiees {
  const prises = courantes;
  courantes = vide(false);
  return prises;
}
