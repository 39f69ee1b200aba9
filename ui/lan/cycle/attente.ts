// The kept batch of pulled changes in `meta`, with an in-memory copy for when the database
// refuses the write (the pull has already emptied the server's queue).
import { lireMeta, ecrireMeta } from '../../records/db';
import { CLE_EN_ATTENTE, lotVide, normaliserLot, type LotEnAttente } from './regles';

let copieMemoire: LotEnAttente | null = null;

export async function lireLot(): Promise<LotEnAttente> {
  if (copieMemoire) return copieMemoire;
  return normaliserLot(await lireMeta(CLE_EN_ATTENTE));
}

/** Stores the batch; on failure the memory copy holds it for the next cycle, and the error goes on. */
export async function ecrireLot(lot: LotEnAttente): Promise<void> {
  copieMemoire = lot;
  await ecrireMeta(CLE_EN_ATTENTE, lot);
  copieMemoire = null;
}

/** Tests: forget the memory copy. */
export function oublierLotMemoire(): void {
  copieMemoire = null;
}

export { lotVide };
