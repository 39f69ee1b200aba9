// The one reader of dates written as text, for the date field and every cell of an import:
// "JJ/MM/AAAA" and its French variants — one-digit day or month, a two-digit year, dots, dashes
// or spaces between the parts, the month in words ("15 mars 2026", "1er févr. 26"), an ISO date —
// all come out as "JJ/MM/AAAA". Day first always: "03/15/2026" is refused, never turned around.
import { formerDateFr } from './conversions';
import { verifierDate } from './verification';

/** A refusal names what was typed; `raison`, the date check's message, when the text named a day that is not one. */
export type LectureDate = { ok: true; date: string } | { ok: false; message: string; raison?: string };

/** Two-digit years: 00–29 are 2000–2029, 30–99 are 1930–1999, as spreadsheets read them. */
const PIVOT_SIECLE = 30;

// Month names and their usual abbreviations, without accents (the text is compared so).
const MOIS: readonly (readonly string[])[] = [
  ['janvier', 'janv', 'jan'],
  ['fevrier', 'fevr', 'fev', 'fevr'],
  ['mars', 'mar'],
  ['avril', 'avr'],
  ['mai'],
  ['juin'],
  ['juillet', 'juil'],
  ['aout'],
  ['septembre', 'sept', 'sep'],
  ['octobre', 'oct'],
  ['novembre', 'nov'],
  ['decembre', 'dec'],
];
const JOURS_SEMAINE = /^(?:lundi|mardi|mercredi|jeudi|vendredi|samedi|dimanche|lun|mar|mer|jeu|ven|sam|dim)\.?,?\s+/;

const sansAccents = (t: string) => t.normalize('NFD').replace(/[\u0300-\u036f]/g, '');

function moisNomme(mot: string): number | null {
  const m = mot.replace(/\.$/, '');
  const i = MOIS.findIndex((noms) => noms.includes(m));
  return i < 0 ? null : i + 1;
}

function annee(texte: string): number {
  const n = Number(texte);
  if (texte.length > 2) return n;
  return n < PIVOT_SIECLE ? 2000 + n : 1900 + n;
}

/** Day, month and year the text names, unchecked; null when it is no date writing at all. */
function parties(texte: string): [number, number, number] | null {
  let m = /^(\d{4})-(\d{1,2})-(\d{1,2})(?:[T\s].*)?$/.exec(texte);
  if (m) return [Number(m[3]), Number(m[2]), Number(m[1])];
  m = /^(\d{4})[/.](\d{1,2})[/.](\d{1,2})$/.exec(texte);
  if (m) return [Number(m[3]), Number(m[2]), Number(m[1])];
  m = /^(\d{1,2})\s*([/.\-]|\s)\s*(\d{1,2})\s*\2\s*(\d{4}|\d{2})$/.exec(texte);
  if (m) return [Number(m[1]), Number(m[3]), annee(m[4]!)];
  m = /^(\d{2})(\d{2})(\d{4})$/.exec(texte);
  if (m) return [Number(m[1]), Number(m[2]), Number(m[3])];
  const mots = sansAccents(texte.toLowerCase()).replace(JOURS_SEMAINE, '');
  m = /^(\d{1,2})(?:er)?[\s\-/.]*([a-z]+\.?)[\s\-/.]*(\d{4}|\d{2})$/.exec(mots);
  if (m) {
    const mois = moisNomme(m[2]!);
    if (mois !== null) return [Number(m[1]), mois, annee(m[3]!)];
  }
  return null;
}

/**
 * Reads a date written as text. Empty text gives ''. A text naming an impossible day, month or
 * year is refused with the date check's reason; any other text with the writing expected.
 */
export function lireDateTexte(saisie: unknown): LectureDate {
  const texte = (typeof saisie === 'string' ? saisie : saisie === null || saisie === undefined ? '' : String(saisie)).trim();
  if (texte === '') return { ok: true, date: '' };
  const p = parties(texte);
  if (!p) return { ok: false, message: `« ${texte} » n'est pas une date (attendu JJ/MM/AAAA)` };
  const [jour, mois, an] = p;
  const date = formerDateFr(an, mois, jour);
  const verification = verifierDate(date);
  if (!verification.valide) {
    const raison = verification.message ?? '';
    return { ok: false, raison, message: `« ${texte} » n'est pas une date valide : ${raison.charAt(0).toLowerCase()}${raison.slice(1).replace(/\.$/, '')}` };
  }
  return { ok: true, date };
}
