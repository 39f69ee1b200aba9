// Proleptic Gregorian calendar arithmetic for the checks and the calendar pop-up.
import { ANNEE_CALENDRIER_MAX, ANNEE_CALENDRIER_MIN } from './textes';

export function estBissextile(annee: number): boolean {
  return (annee % 4 === 0 && annee % 100 !== 0) || annee % 400 === 0;
}

const LONGUEURS_MOIS = [31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31];

/** Number of days of a month (1 to 12) of a year; 0 for a month that does not exist. */
export function joursDansMois(annee: number, mois: number): number {
  if (!Number.isInteger(mois) || mois < 1 || mois > 12) return 0;
  return mois === 2 && estBissextile(annee) ? 29 : (LONGUEURS_MOIS[mois - 1] ?? 0);
}

/**
 * Weekday of the 1st of a month counted from Monday (Monday 0, Sunday 6): the number of empty
 * cells before day 1 in the calendar. Pure arithmetic (Sakamoto's rule) so that no time zone
 * or Date year quirk can shift it.
 */
export function decalagePremierDuMois(annee: number, mois: number): number {
  const t = [0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4];
  const a = mois < 3 ? annee - 1 : annee;
  const dimancheZero =
    (((a + Math.floor(a / 4) - Math.floor(a / 100) + Math.floor(a / 400) + (t[mois - 1] ?? 0) + 1) % 7) + 7) % 7;
  return (dimancheZero + 6) % 7;
}

/** A year brought inside the range the calendar offers. */
export function borneAnneeCalendrier(annee: number): number {
  return Math.min(ANNEE_CALENDRIER_MAX, Math.max(ANNEE_CALENDRIER_MIN, annee));
}

/** The shown year after a decade button: ten years away, never outside the calendar's range. */
export function deplacerDecennie(annee: number, sens: -1 | 1): number {
  return borneAnneeCalendrier(annee + 10 * sens);
}

/** Every year of the calendar's year list, in order. */
export const ANNEES_CALENDRIER: readonly number[] = Array.from(
  { length: ANNEE_CALENDRIER_MAX - ANNEE_CALENDRIER_MIN + 1 },
  (_, i) => ANNEE_CALENDRIER_MIN + i,
);

/** Cells of a month's grid: null for each empty cell before the 1st, then the day numbers. */
export function cellulesDuMois(annee: number, mois: number): (number | null)[] {
  const vides: null[] = Array.from({ length: decalagePremierDuMois(annee, mois) }, () => null);
  const jours = Array.from({ length: joursDansMois(annee, mois) }, (_, i) => i + 1);
  return [...vides, ...jours];
}
