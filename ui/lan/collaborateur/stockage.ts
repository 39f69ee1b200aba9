// Where a collaborator device keeps its session token (per tab) and its offline queue (per
// browser). Storage failures are ignored: the token then reads empty, the queue as empty.
import { ecrireCle, lireCle, stockageLocal, stockageSession, supprimerCle, type Stockage } from '../../base/stockage';
import { lireChangement, type Changement } from '../../records/formulaire/changement';

/** sessionStorage key of the session token. */
export const CLE_JETON = 'quorix-wifi-secondary-token';
/** localStorage key of the offline queue (a JSON array). */
export const CLE_FILE = 'quorix-wifi-offline-queue';

/** A stored queue entry: a change with its operation id, and the account that queued it ('' for none). */
function lireEntreeFile(v: unknown): Changement | null {
  const c = lireChangement(v);
  return c && c.op_uuid !== '' ? { ...c, compte_id: c.compte_id ?? '' } : null;
}

export interface StockageCollaborateur {
  lireJeton(): string;
  ecrireJeton(jeton: string): void;
  lireFile(): Changement[];
  ecrireFile(file: readonly Changement[]): void;
}

export function creerStockageCollaborateur(
  session: () => Stockage | undefined = stockageSession,
  local: () => Stockage | undefined = stockageLocal,
): StockageCollaborateur {
  return {
    lireJeton: () => lireCle(session(), CLE_JETON) ?? '',
    ecrireJeton(jeton) {
      if (jeton) ecrireCle(session(), CLE_JETON, jeton);
      else supprimerCle(session(), CLE_JETON);
    },
    lireFile() {
      const texte = lireCle(local(), CLE_FILE);
      if (!texte) return [];
      try {
        const v: unknown = JSON.parse(texte);
        if (!Array.isArray(v)) return [];
        return v.map(lireEntreeFile).filter((e): e is Changement => e !== null);
      } catch {
        return [];
      }
    },
    ecrireFile: (file) => ecrireCle(local(), CLE_FILE, JSON.stringify(file)),
  };
}
