// Money text, number inputs and the three "is this money" predicates.
import { nombreFini } from '../catalogue/nombres';
import type { TypeChamp } from '../catalogue/types';
import { ecritureNombre, lireNombreSaisi } from './lecture-nombre';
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

/**
 * Text shown in an `entier` or `montant` input. Focused: the stored number in plain French
 * writing ("150000,5"), which the reader takes back unchanged. Otherwise: nothing for an empty
 * value, text that is not a number as it is (an unreadable entry stays visible), else the number
 * grouped by narrow no-break spaces with its decimals ("150 000,5"): what will be saved, in full.
 */
export function texteSaisieNombre(valeur: unknown, type: TypeChamp, focus: boolean): string {
  if (valeur === null || valeur === undefined) return '';
  if (typeof valeur !== 'number') {
    const brut = String(valeur);
    if (focus || brut.trim() === '') return brut;
    const lu = lireNombreSaisi(brut, type === 'entier' ? 'entier' : 'montant');
    return lu.ok && lu.valeur !== '' ? ecritureNombre(lu.valeur, ESPACE_FINE_INSECABLE) : brut;
  }
  if (!Number.isFinite(valeur)) return String(valeur);
  return ecritureNombre(valeur, focus ? '' : ESPACE_FINE_INSECABLE);
}

/**
 * Reads what was typed in a number input with the one number reader: the number, '' for an empty
 * entry, or the typed text itself when it is not a number, so the form shows it and refuses to
 * save it with the reader's message instead of saving a number the user never typed.
 */
export function lireSaisieNombre(texte: unknown, type: TypeChamp = 'montant'): number | '' | string {
  const lu = lireNombreSaisi(texte, type === 'entier' ? 'entier' : 'montant');
  if (lu.ok) return lu.valeur;
  return typeof texte === 'string' ? texte : String(texte ?? '');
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
