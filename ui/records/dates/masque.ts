// The input mask of date text, the caret kept in place across it, and the segment a double-click selects.
import { enTexte, isoVersDateFr } from './conversions';

const ISO_EN_TETE = /^\d{4}-\d{2}-\d{2}/;
const CHIFFRES_MAX = 8;

/** The text to show for what was typed or pasted: a pasted ISO date, or up to 8 digits with slashes. */
export function masquerDate(saisie: unknown): string {
  const texte = enTexte(saisie).trim();
  if (ISO_EN_TETE.test(texte)) return isoVersDateFr(texte);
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
