// Spreadsheet dates are day counts ("serial numbers"): day 1 is 1 January 1900 in the usual
// system, which also counts a 29 February 1900 that never was, so from 1 March 1900 on the count
// is days since 30 December 1899. Workbooks made on old Macs count from 1 January 1904 instead.
import { formerDateFr } from '../dates';

const JOUR_MS = 86_400_000;
const ORIGINE_1900 = Date.UTC(1899, 11, 30);
/** Days between the two systems' origins. */
const DECALAGE_1904 = 1462;
const DATE_FR_STRICTE = /^(\d{2})\/(\d{2})\/(\d{4})$/;

/** The serial number of a valid "JJ/MM/AAAA" date (1900 system), or null for any other text. */
export function serieDepuisDateFr(texte: unknown): number | null {
  if (typeof texte !== 'string') return null;
  const m = DATE_FR_STRICTE.exec(texte);
  if (!m) return null;
  const [jour, mois, annee] = [Number(m[1]), Number(m[2]), Number(m[3])];
  const instant = Date.UTC(annee, mois - 1, jour);
  const d = new Date(instant);
  if (annee < 1900 || d.getUTCFullYear() !== annee || d.getUTCMonth() !== mois - 1 || d.getUTCDate() !== jour) return null;
  const serie = Math.round((instant - ORIGINE_1900) / JOUR_MS);
  // Before 1 March 1900 the count has not yet met the phantom 29 February.
  return serie < 61 ? serie - 1 : serie;
}

/** "JJ/MM/AAAA" of a serial number (its time of day dropped), or null when out of range. */
export function dateFrDepuisSerie(serie: number, systeme1904 = false): string | null {
  if (!Number.isFinite(serie) || serie < (systeme1904 ? 0 : 1) || serie >= 2_958_466) return null;
  let jours = Math.floor(serie + 1e-9) + (systeme1904 ? DECALAGE_1904 : 0);
  if (!systeme1904 && jours < 61) jours += 1;
  const d = new Date(ORIGINE_1900 + jours * JOUR_MS);
  return formerDateFr(d.getUTCFullYear(), d.getUTCMonth() + 1, d.getUTCDate());
}
