// A short identifier of this installation, shown on the dashboard and carried by sync packages
// as their sender. Informational only: it is drawn once and kept in localStorage.
import { genererSelHex } from '../records/crypto';
import { ecrireCle, lireCle, stockageLocal, type Stockage } from '../base/stockage';

export const CLE_APPAREIL = 'quorix-appareil-id-v1';
const FORME = /^[0-9A-F]{4}-[0-9A-F]{4}$/;

export function identifiantCourtAppareil(stockage: Stockage | undefined = stockageLocal()): string {
  const lu = lireCle(stockage, CLE_APPAREIL);
  if (lu && FORME.test(lu)) return lu;
  const hex = genererSelHex(4).toUpperCase();
  const id = `${hex.slice(0, 4)}-${hex.slice(4)}`;
  ecrireCle(stockage, CLE_APPAREIL, id);
  return id;
}
