// Money text, number inputs and the three "is this money" predicates.
import { nombreFini } from '../catalogue/nombres';
import type { TypeChamp } from '../catalogue/types';
import { DEVISE_PAR_DEFAUT } from './pays';

const ESPACE_INSECABLE = '\u00A0';
const ESPACE_FINE_INSECABLE = '\u202F';

/** Digits of a non-negative whole number grouped by three from the right. */
function grouperChiffres(entier: number, separateur: string): string {
  // BigInt keeps every digit where String() would switch to exponent notation (1e21 and above).
  const chiffres = BigInt(entier).toString();
  return chiffres.replace(/\B(?=(\d{3})+(?!\d))/g, separateur);
}

/** The currency label to show: the given one, or "FCFA" when it is missing or blank. */
export function deviseOuDefaut(devise?: string | null): string {
  return typeof devise === 'string' && devise.trim() !== '' ? devise : DEVISE_PAR_DEFAUT;
}

/**
 * Money text of any stored value: rounded to a whole number (halves upward: 2.5 → 3, −2.5 → −2),
 * digits grouped by a no-break space, then a space and the currency label. Unreadable values show as 0.
 */
export function texteMontant(valeur: unknown, devise?: string | null): string {
  const arrondi = Math.round(nombreFini(valeur) ?? 0);
  const signe = arrondi < 0 ? '-' : '';
  return `${signe}${grouperChiffres(Math.abs(arrondi), ESPACE_INSECABLE)} ${deviseOuDefaut(devise)}`;
}

/** Removes spaces, no-break spaces and narrow no-break spaces, and turns the first comma into a point. */
function nettoyerSaisie(texte: string): string {
  return texte.replace(/[\s\u00A0\u202F]/g, '').replace(',', '.');
}

/**
 * Text shown in an `entier` or `montant` input. Focused: the stored value as it is. Otherwise:
 * nothing for an empty value, the value unchanged when it is not a finite number, else the
 * integer part (cut, not rounded) grouped by narrow no-break spaces, with "-" when negative.
 */
export function texteSaisieNombre(valeur: unknown, _type: TypeChamp, focus: boolean): string {
  if (valeur === null || valeur === undefined) return '';
  const brut = String(valeur);
  if (focus || brut === '') return brut;
  const nettoye = nettoyerSaisie(brut);
  const n = nettoye === '' ? NaN : Number(nettoye);
  if (!Number.isFinite(n)) return brut;
  return `${n < 0 ? '-' : ''}${grouperChiffres(Math.trunc(Math.abs(n)), ESPACE_FINE_INSECABLE)}`;
}

/**
 * Reads what was typed in a number input: only digits and "-" are kept (a typed point or comma
 * is dropped, so 12.5 reads as 125). Gives a number, or '' for an empty or unreadable entry.
 */
export function lireSaisieNombre(texte: unknown): number | '' {
  const garde = nettoyerSaisie(typeof texte === 'string' ? texte : String(texte ?? '')).replace(/[^0-9-]/g, '');
  if (garde === '' || garde === '-') return '';
  const n = Number(garde);
  return Number.isFinite(n) ? n : '';
}

const contientUn = (texte: string, mots: readonly string[]): boolean => mots.some((m) => texte.includes(m));

const MOTS_MONTANT_LIBELLE = ['montant', 'solde', 'total', 'part_', 'reste', 'arriere', 'avance', 'cout', 'prix'];
const MOTS_NON_MONTANT_LIBELLE = ['moyenne', 'pct', 'pourcent'];
const MOTS_MONTANT_AFFICHAGE = ['total', 'reste', 'valeur', 'montant', 'cout', 'recette'];
const MOTS_MONTANT_TELEPHONE = ['montant', 'solde', 'total', 'verse', 'attendu', 'arriere', 'avance', 'cout', 'prix', 'part_'];
const MOTS_NON_MONTANT_TELEPHONE = ['moyenne', 'pct'];

/** Whether a key names an average or a percentage, which is never labelled as money. */
export function cleDePourcentage(cle: string): boolean {
  return contientUn(cle.toLowerCase(), MOTS_NON_MONTANT_LIBELLE);
}

/** Label money: the field's label gets the currency label appended. */
export function estMontantLibelle(cle: string, type: TypeChamp | string): boolean {
  if (type === 'montant') return true;
  if (type !== 'calcule') return false;
  return contientUn(cle.toLowerCase(), MOTS_MONTANT_LIBELLE) && !cleDePourcentage(cle);
}

/** Display money: shown as money text in lists, record sheets, summaries, numeric sort and document totals. */
export function estMontantAffichage(cle: string, type: TypeChamp | string): boolean {
  if (type === 'montant') return true;
  return type === 'calcule' && contientUn(cle, MOTS_MONTANT_AFFICHAGE);
}

/** Phone money: the amount column and totals of the phone list. */
export function estMontantTelephone(cle: string, type: TypeChamp | string): boolean {
  if (type === 'montant') return true;
  if (type !== 'calcule') return false;
  const k = cle.toLowerCase();
  return contientUn(k, MOTS_MONTANT_TELEPHONE) && !contientUn(k, MOTS_NON_MONTANT_TELEPHONE);
}
