// The pulled changes kept in `meta` until they are applied. The server keeps what it queued until
// the cycle acknowledges it, and the cycle acknowledges only what is kept here: when storing
// fails, nothing is acknowledged and the next pull gives the same changes again.
import { lireMeta, ecrireMeta } from '../../../records/db';
import { CLE_EN_ATTENTE, normaliserAttente, type ChangementsEnAttente } from './regles';

export async function lireAttente(): Promise<ChangementsEnAttente> {
  return normaliserAttente(await lireMeta(CLE_EN_ATTENTE));
}

export async function ecrireAttente(attente: ChangementsEnAttente): Promise<void> {
  await ecrireMeta(CLE_EN_ATTENTE, attente);
}
