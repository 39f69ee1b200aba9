// Conversions between date text ("JJ/MM/AAAA"), ISO dates (AAAA-MM-JJ) and the device's clock.

const ISO_EN_TETE = /^(\d{4})-(\d{2})-(\d{2})/;
const DATE_FR = /^(\d{2})\/(\d{2})\/(\d{4})$/;

/**
 * Any stored or typed value as text, never throwing: stored records may carry a number or
 * nothing where a date text is expected.
 */
export function enTexte(valeur: unknown): string {
  if (typeof valeur === 'string') return valeur;
  if (typeof valeur === 'number' || typeof valeur === 'boolean' || typeof valeur === 'bigint') return String(valeur);
  return '';
}

export function deuxChiffres(n: number): string {
  return String(n).padStart(2, '0');
}

/** "JJ/MM/AAAA" for a text starting with an ISO date; any other text comes back unchanged. */
export function isoVersDateFr(valeur: unknown): string {
  const texte = enTexte(valeur);
  const m = ISO_EN_TETE.exec(texte);
  return m ? `${m[3]}/${m[2]}/${m[1]}` : texte;
}

/**
 * A "JJ/MM/AAAA" text rewritten as AAAA-MM-JJ (the order lists sort dates in); any other text
 * comes back unchanged. The digits are not checked: an impossible date still sorts by its parts.
 */
export function dateFrVersIso(valeur: unknown): string {
  const texte = enTexte(valeur);
  const m = DATE_FR.exec(texte);
  return m ? `${m[3]}-${m[2]}-${m[1]}` : texte;
}

/** Date text of a calendar day (month counted from 1). */
export function formerDateFr(annee: number, mois: number, jour: number): string {
  return `${deuxChiffres(jour)}/${deuxChiffres(mois)}/${String(annee).padStart(4, '0')}`;
}

/** Today's local calendar date of the device as date text. */
export function dateDuJour(maintenant: Date = new Date()): string {
  return formerDateFr(maintenant.getFullYear(), maintenant.getMonth() + 1, maintenant.getDate());
}
