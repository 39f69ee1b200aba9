// The kept batch of pulled changes in `meta`. The server keeps what it queued until the cycle
// acknowledges it, and the cycle acknowledges only what this batch holds: when storing fails,
// nothing is acknowledged and the next pull gives the same changes again.
import { lireMeta, ecrireMeta } from '../../../records/db';
import { CLE_EN_ATTENTE, normaliserLot, type LotEnAttente } from './regles';

export async function lireLot(): Promise<LotEnAttente> {
  return normaliserLot(await lireMeta(CLE_EN_ATTENTE));
}

export async function ecrireLot(lot: LotEnAttente): Promise<void> {
  await ecrireMeta(CLE_EN_ATTENTE, lot);
}
