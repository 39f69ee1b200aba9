// The one reader of amounts and whole numbers as people write them, for every number input of
// the forms and every cell of an import. It reads French writing (spaces or no-break spaces
// between thousands, a decimal comma), the English and German writings when they cannot be
// mistaken ("1,234.56", "1.234,56"), a currency word or sign, and a minus sign or parentheses
// for a negative. Anything else is refused with a message naming what was typed: a money value
// is never guessed ("1,000" may be a thousand or one) nor read with characters dropped.

export type LectureNombre = { ok: true; valeur: number | '' } | { ok: false; message: string };

/** An amount, a whole number, or any number (decimals allowed, named as a number). */
export type GenreNombre = 'montant' | 'entier' | 'nombre';

/** Spaces a number may be grouped with: space, tab, no-break, narrow no-break, thin. */
const ESPACES = /[\s\u00A0\u202F\u2009]+/g;
/** A currency word or sign before or after the number (FCFA, F CFA, F, €, …), any case. */
const DEVISE = String.raw`(?:f\s*cfa|fcfa|cfa|xaf|xof|cdf|francs?(?:\s*cfa)?|eur(?:os?)?|€|f)\.?`;
const DEVISE_APRES = new RegExp(String.raw`^(.*?\d)\s*${DEVISE}$`, 'i');
const DEVISE_AVANT = new RegExp(String.raw`^${DEVISE}\s*([-−–(]?\s*\d.*)$`, 'i');
/** Above this, a double no longer holds every digit: refused rather than rounded in silence. */
const PLUS_GRAND = 1e15;

const pasUnNombre = (saisie: string, genre: GenreNombre) =>
  `« ${saisie} » n'est pas ${genre === 'montant' ? 'un montant' : 'un nombre'}`;

const refus = (message: string): LectureNombre => ({ ok: false, message });

/** Digits of a grouped integer part: first group of 1 to 3 digits, then groups of exactly 3. */
function entierGroupe(texte: string, separateurs: RegExp): string | null {
  const groupes = texte.split(separateurs);
  if (groupes.some((g) => !/^\d+$/.test(g))) return null;
  if (groupes.length > 1 && (groupes[0]!.length > 3 || groupes.slice(1).some((g) => g.length !== 3))) return null;
  return groupes.join('');
}

/** A number as French writing shows it: "1 234,5" (grouping optional), for refusal messages. */
function ecritureFrancaise(entier: string, decimales: string): string {
  const groupe = entier.replace(/^0+(?=\d)/, '').replace(/\B(?=(\d{3})+(?!\d))/g, ' ');
  return decimales ? `${groupe},${decimales}` : groupe;
}

/**
 * Reads a typed or imported number. Empty text gives ''; a JSON number is taken as it is.
 * `entier` refuses decimals other than zeros ("3,0" is 3, "3,7" is refused).
 */
export function lireNombreSaisi(saisie: unknown, genre: GenreNombre = 'montant'): LectureNombre {
  if (typeof saisie === 'number') {
    if (!Number.isFinite(saisie)) return refus(pasUnNombre(String(saisie), genre));
    if (genre === 'entier' && !Number.isInteger(saisie)) return refus(`« ${ecritureNombre(saisie)} » n'est pas un nombre entier`);
    return { ok: true, valeur: saisie };
  }
  const brut = typeof saisie === 'string' ? saisie : saisie === null || saisie === undefined ? '' : String(saisie);
  const texte = brut.trim();
  if (texte === '') return { ok: true, valeur: '' };
  const nonLu = refus(pasUnNombre(texte, genre));

  let corps = texte;
  const apres = DEVISE_APRES.exec(corps);
  if (apres) corps = apres[1]!.trim();
  else {
    const avant = DEVISE_AVANT.exec(corps);
    if (avant) corps = avant[1]!.trim();
  }
  let negatif = false;
  const parentheses = /^\((.*)\)$/.exec(corps);
  if (parentheses) {
    negatif = true;
    corps = parentheses[1]!.trim();
  } else if (/^[-−–]/.test(corps)) {
    negatif = true;
    corps = corps.slice(1).trim();
  } else if (corps.startsWith('+')) corps = corps.slice(1).trim();
  // A currency sign may also stand inside the sign: "-1 500 F", "(1 500 FCFA)".
  const interieur = DEVISE_APRES.exec(corps);
  if (interieur) corps = interieur[1]!.trim();

  if (!/^\d[\d\s\u00A0\u202F\u2009.,]*$/.test(corps) || /[.,]$/.test(corps)) return nonLu;
  corps = corps.replace(ESPACES, ' ');
  const virgules = corps.split(',').length - 1;
  const points = corps.split('.').length - 1;

  let decimal: ',' | '.' | null = null;
  if (virgules > 0 && points > 0) {
    decimal = corps.lastIndexOf(',') > corps.lastIndexOf('.') ? ',' : '.';
    if ((decimal === ',' ? virgules : points) > 1) return nonLu;
  } else if (virgules === 1 || points === 1) {
    const sep = virgules === 1 ? ',' : '.';
    const [avant, apresSep] = corps.split(sep) as [string, string];
    // "1,000" or "1.500": a thousands group or decimals? Only spaces in the integer part, or an
    // integer part that cannot be a first group, say which.
    const ambigu = /^\d{3}$/.test(apresSep) && /^\d{1,3}$/.test(avant) && !/^0+$/.test(avant);
    if (ambigu) {
      const milliers = ecritureFrancaise(avant + apresSep, '');
      const decimales = ecritureFrancaise(avant, apresSep.replace(/0+$/, ''));
      return refus(`« ${texte} » est ambigu (${milliers} ou ${decimales} ?) : séparez les milliers par une espace`);
    }
    decimal = sep;
  }

  let partieEntiere = corps;
  let decimales = '';
  if (decimal) {
    const i = corps.lastIndexOf(decimal);
    partieEntiere = corps.slice(0, i).trim();
    decimales = corps.slice(i + 1);
    if (!/^\d+$/.test(decimales)) return nonLu;
  }
  const groupement = decimal === ',' ? /[ .]/ : decimal === '.' ? /[ ,]/ : /[ .,]/;
  const chiffres = entierGroupe(partieEntiere, groupement);
  if (chiffres === null) return nonLu;
  if (genre === 'entier' && /[1-9]/.test(decimales)) return refus(`« ${texte} » n'est pas un nombre entier`);
  const valeur = Number(`${chiffres}.${decimales || '0'}`);
  if (!Number.isFinite(valeur) || valeur >= PLUS_GRAND) return refus(`« ${texte} » est trop grand pour un montant`);
  return { ok: true, valeur: negatif && valeur !== 0 ? -valeur : valeur };
}

/** A number in French writing for an input: digits grouped by narrow no-break spaces, decimal comma. */
export function ecritureNombre(n: number, separateur = '\u202F'): string {
  if (!Number.isFinite(n)) return '';
  // At most 6 decimals: enough for any amount, and no binary noise (0.1 + 0.2).
  const [entier, decimales = ''] = Math.abs(n).toFixed(6).replace(/\.?0+$/, '').split('.');
  const groupe = entier!.replace(/\B(?=(\d{3})+(?!\d))/g, separateur);
  return `${n < 0 && (entier !== '0' || decimales) ? '-' : ''}${groupe}${decimales ? ',' + decimales : ''}`;
}
