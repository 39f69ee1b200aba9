// Session marker and the rules of locking: which account a reload restores, and when an idle or
// hidden session locks by itself.
import type { Compte } from '../records/db';
import { lireCle, ecrireCle, supprimerCle, stockageSession, type Stockage } from '../base/stockage';

/** sessionStorage key naming the account whose session is open on this main device. */
export const CLE_SESSION = 'quorix-session-uid';

/** Main-device inactivity limit: lock after this long without input or this long hidden. */
export const LIMITE_INACTIVITE_MS = 900_000;
/** How often the time since the last input is checked. */
export const PERIODE_CONTROLE_MS = 15_000;

export const RAISON_DEMARRAGE = 'Saisissez votre code PIN à 6 chiffres pour accéder à vos données locales.';
export const RAISON_MANUELLE = 'Session verrouillée manuellement.';
export const RAISON_INACTIVITE = "Verrouillage automatique après 15 minutes d'inactivité.";
export const RAISON_ARRIERE_PLAN = 'Verrouillage automatique après 15 minutes en arrière-plan.';

export function lireMarqueurSession(stockage: Stockage | undefined = stockageSession()): string {
  return lireCle(stockage, CLE_SESSION) ?? '';
}

export function ecrireMarqueurSession(id: string, stockage: Stockage | undefined = stockageSession()): void {
  ecrireCle(stockage, CLE_SESSION, id);
}

export function effacerMarqueurSession(stockage: Stockage | undefined = stockageSession()): void {
  supprimerCle(stockage, CLE_SESSION);
}

/** The account the marker names, when it exists and is still active; otherwise none (ask the PIN). */
export function compteDeSession(comptes: readonly Compte[], marqueur: string): Compte | null {
  if (!marqueur) return null;
  const compte = comptes.find((c) => c.id === marqueur);
  return compte && compte.actif === true ? compte : null;
}

/** True when the last input is at least the limit old. */
export function expirationInactivite(maintenant: number, derniereSaisie: number, limite: number = LIMITE_INACTIVITE_MS): boolean {
  return maintenant - derniereSaisie >= limite;
}

/** True when the page stayed hidden at least the limit (the instant is when it was hidden). */
export function expirationArrierePlan(maintenant: number, masqueDepuis: number | null, limite: number = LIMITE_INACTIVITE_MS): boolean {
  return masqueDepuis !== null && maintenant - masqueDepuis >= limite;
}
