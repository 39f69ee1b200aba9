// Sign-in rules: which accounts the form offers, the PIN status line and the unlock check.
import type { Compte } from '../records/db';
import { LONGUEUR_PIN, pinComplet } from './pin';

export const MESSAGES_CONNEXION = {
  identifiantVide: 'Sélectionnez ou saisissez votre identifiant.',
  pinInvalide: 'Saisissez votre code PIN personnel à 6 chiffres.',
  introuvable: 'Identifiant introuvable sur cet appareil.',
  revoque: 'Ce compte a été révoqué par le Propriétaire.',
  pinIncorrect: 'Code PIN incorrect. Veuillez réessayer.',
} as const;

export const SOUS_TITRE_VERROU_PAR_DEFAUT = 'Session verrouillée — Déverrouillage local par PIN';

export function comptesActifs(comptes: readonly Compte[]): Compte[] {
  return comptes.filter((c) => c.actif === true);
}

/** The account field starts on the first active account, else the first account, else empty. */
export function identifiantInitial(comptes: readonly Compte[]): string {
  return (comptesActifs(comptes)[0] ?? comptes[0])?.identifiant ?? '';
}

/** The line under the PIN dots. */
export function statutPin(pin: string, verification: boolean): string {
  if (verification) return 'Vérification sécurisée…';
  if (pin.length === 0) return 'Saisissez vos 6 chiffres';
  if (pin.length < LONGUEUR_PIN) return `${pin.length} / 6 chiffres saisis`;
  return 'PIN complet — prêt à déverrouiller';
}

export type ResultatDeverrouillage = { ok: true; compte: Compte } | { ok: false; message: string; viderPin: boolean };

/** The checks that need no hash, in their order; the account to hash against when they pass. */
export function controlerAvantHachage(
  identifiant: string,
  pin: string,
  comptes: readonly Compte[],
): { ok: true; compte: Compte } | { ok: false; message: string } {
  const cherche = identifiant.trim().toLowerCase();
  if (!cherche) return { ok: false, message: MESSAGES_CONNEXION.identifiantVide };
  if (!pinComplet(pin)) return { ok: false, message: MESSAGES_CONNEXION.pinInvalide };
  const compte = comptes.find((c) => String(c.identifiant ?? '').toLowerCase() === cherche);
  if (!compte) return { ok: false, message: MESSAGES_CONNEXION.introuvable };
  if (compte.actif !== true) return { ok: false, message: MESSAGES_CONNEXION.revoque };
  return { ok: true, compte };
}

/** The whole unlock check; `hacher` computes the credential hash (600000 iterations in use). */
export async function verifierDeverrouillage(
  identifiant: string,
  pin: string,
  comptes: readonly Compte[],
  hacher: (secret: string, selHex: string) => Promise<string>,
): Promise<ResultatDeverrouillage> {
  const avant = controlerAvantHachage(identifiant, pin, comptes);
  if (!avant.ok) return { ...avant, viderPin: false };
  let empreinte: string;
  try {
    empreinte = await hacher(pin, avant.compte.sel_hex);
  } catch {
    // A corrupt salt cannot match any PIN: refuse like a wrong PIN rather than fail loudly.
    empreinte = '';
  }
  if (!empreinte || empreinte !== avant.compte.pin_hash_hex) {
    return { ok: false, message: MESSAGES_CONNEXION.pinIncorrect, viderPin: true };
  }
  return { ok: true, compte: avant.compte };
}
