// Which records were written since a reader last took the list: the LAN publish sends those
// records rather than every table. Read from the change feed, so a write is noted once it has
// committed: a read started after the list is taken sees every write in it, and a write committed
// after that is taken by the next reader (and may be sent twice, never missed).
import { ecouterEcritures, type EcritureValidee } from './flux';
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

function noterEcriture(e: EcritureValidee): void {
  if (courantes.tout) return;
  if (e.enBloc) {
    courantes = vide(true);
    return;
  }
  for (const [table, { ecrites, supprimees }] of e.fiches) {
    let ids = courantes.cles.get(table);
    for (const id of [...supprimees, ...ecrites]) {
      if (courantes.nombre >= MAX_FICHES_SUIVIES) {
        courantes = vide(true);
        return;
      }
      if (!ids) courantes.cles.set(table, (ids = new Set()));
      if (!ids.has(id)) {
        ids.add(id);
        courantes.nombre++;
      }
    }
  }
}

ecouterEcritures(noterEcriture);

/** The records written since the last call, and a fresh list for the next one. */
export function prendreFichesModifiees(): FichesModifiees {
  const prises = courantes;
  courantes = vide(false);
  return prises;
}
