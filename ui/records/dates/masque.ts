// The input mask of date text, the caret kept in place across it, and the segment a double-click selects.
import { enTexte, isoVersDateFr } from './conversions';

const ISO_EN_TETE = /^\d{4}-\d{2}-\d{2}/;
const CHIFFRES_MAX = 8;
/** Room for a date in words ("mercredi 15 septembre 2026"). */
export const LONGUEUR_SAISIE_MAX = 32;
const SEPARATEURS = /[/.\-\s]+/;
/** A day followed by a word: a date in words being typed or pasted ("15 mars", "lundi 16 mars"). */
const DATE_EN_MOTS = /^(?:[a-zA-Z\u00C0-\u017F]+\.?,?\s+)?\d{1,2}(?:er)?[\s\-/.]*[a-zA-Z\u00C0-\u017F]/;

/**
 * Parts typed with their own separators ("5/1/26", "15.3.2026"), kept as typed with slashes; null
 * when the text is plain digits or follows the automatic slashes (two-digit day and month), which
 * the digit mask handles.
 */
function partiesTapees(texte: string): string | null {
  const segments = texte.split(SEPARATEURS);
  const completes = segments.slice(0, Math.min(2, segments.length - 1));
  // Only a one-digit day or month closed by a separator says the user writes the parts himself.
  if (!completes.some((s) => s.length === 1) || completes.some((s) => s.length > 2)) return null;
  const bornes = [2, 2, 4];
  return segments
    .slice(0, 3)
    .map((s, i) => s.replace(/\D/g, '').slice(0, bornes[i]))
    .join('/');
}

/** Whether the text is one the mask keeps as typed (the field reads it when left). */
export function estSaisieLibre(texte: string): boolean {
  return DATE_EN_MOTS.test(texte.trim()) || partiesTapees(texte.trim()) !== null;
}

/**
 * The text to show for what was typed or pasted: a pasted ISO date; a date in words or with its
 * own separators kept as typed (read when the field is left); otherwise up to 8 digits with slashes.
 */
export function masquerDate(saisie: unknown): string {
  const texte = enTexte(saisie).trim();
  if (ISO_EN_TETE.test(texte)) return isoVersDateFr(texte);
  if (DATE_EN_MOTS.test(texte)) return enTexte(saisie).replace(/^\s+/, '').slice(0, LONGUEUR_SAISIE_MAX);
  const tapees = partiesTapees(texte);
  if (tapees !== null) return tapees;
  const c = texte.replace(/\D/g, '').slice(0, CHIFFRES_MAX);
  if (c.length <= 2) return c;
  if (c.length <= 4) return `${c.slice(0, 2)}/${c.slice(2)}`;
  return `${c.slice(0, 2)}/${c.slice(2, 4)}/${c.slice(4)}`;
}

/**
 * Where the caret goes once the mask has rewritten the text: after as many digits as stood
 * before it, so typing or deleting in the middle does not throw the caret to the end.
 */
export function curseurApresMasque(saisie: string, curseur: number, masque: string): number {
  if (ISO_EN_TETE.test(saisie.trim())) return masque.length;
  // Kept as typed (its separators turned into slashes): the caret stays where it was.
  if (estSaisieLibre(masque)) return Math.min(curseur, masque.length);
  const avant = Math.min(saisie.slice(0, Math.max(0, curseur)).replace(/\D/g, '').length, CHIFFRES_MAX);
  if (avant === 0) return 0;
  let vus = 0;
  for (let i = 0; i < masque.length; i++) {
    if (/\d/.test(masque[i] ?? '')) vus++;
    if (vus === avant) return i + 1;
  }
  return masque.length;
}

/** The [start, end) range of the day, month or year around a caret position. */
export function segmentSousCurseur(position: number): [number, number] {
  if (position <= 2) return [0, 2];
  if (position <= 5) return [3, 5];
  return [6, 10];
}
