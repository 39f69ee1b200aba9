// What the journal screen shows, as plain functions of the stored entries.
import { texteDe, type ResultatVerification } from '../db';

export const TITRE_ECRAN_JOURNAL = "Journal d'audit chaîné (SHA-256)";
export const LIBELLE_VERIFIER = "Vérifier l'intégrité SHA-256";
export const COLONNES_JOURNAL = ['Horodatage UTC', 'Utilisateur', 'Action', 'Cible', 'Empreinte'] as const;
/** Shown when the check itself could not run (storage failure). */
export const MESSAGE_VERIFICATION_IMPOSSIBLE = "Vérification impossible : le journal n'a pas pu être lu.";

/** "2026-12-01T03:10:28.907Z" → "2026-12-01 03:10:28" (date, space, time to the second). */
export function texteHorodatageUtc(horodatage: unknown): string {
  return texteDe(horodatage).replace('T', ' ').slice(0, 19);
}

/** The first 12 characters of the entry's digest. */
export function empreinteCourte(hash: unknown): string {
  return texteDe(hash).slice(0, 12);
}

export function texteResultatVerification(r: ResultatVerification): string {
  return r.intact
    ? `Chaîne SHA-256 intacte (${r.total} entrées).`
    : `Anomalie détectée à l'index ${r.anomalieIndex ?? 0}.`;
}
