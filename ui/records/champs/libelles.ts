// Texts of a form field derived from its definition: short label, placeholder, hint, tooltip,
// and the estimated width of the label.
import type { DefinitionChamp } from '../catalogue/types';
import { cleDePourcentage, deviseOuDefaut, estMontantLibelle } from './montants';

/** Longest label kept whole once parentheses and any clause after a comma are gone. */
const LONGUEUR_MAX_LIBELLE = 22;
/** Labels at most this long are never cut at a comma, semicolon or colon. */
const LONGUEUR_COUPE_PONCTUATION = 24;
/** While the kept words are shorter than this, one more word is always taken. */
const LONGUEUR_MIN_MOTS = 6;
/** A cut label shorter than this is not used: the long text stays. */
const LONGUEUR_MIN_COUPE = 5;

const CODES_DEVISE = 'FCFA|XAF|XOF|CDF|USD|EUR|F\\s*CFA';
const DEVISE_MENTIONNEE = /\b(?:FCFA|XAF|XOF|CDF|F CFA)\b/i;
const DEVISE_ENTRE_PARENTHESES = new RegExp(`\\s*\\(\\s*(?:${CODES_DEVISE})\\s*\\)`, 'gi');
const PARENTHESES_AVEC_DEVISE = /\s*\([^)]*(?:FCFA|XAF|XOF|CDF)[^)]*\)/gi;
const PARENTHESES = /\s*\([^)]*\)/g;
const MOTS_VIDES = new Set(['de', 'du', 'des', 'la', 'le', 'les', "d'", "l'", 'd\u2019', 'l\u2019', 'et', 'ou', 'en', 'à', 'pour']);
const INDICATIONS_IGNOREES = new Set(['fcfa', 'xaf', 'xof', 'cdf', 'auto']);

const longueur = (texte: string): number => [...texte].length;
const reduireEspaces = (texte: string): string => texte.replace(/\s+/g, ' ');
const echapper = (texte: string): string => texte.replace(/[.*+?^${}()|[\]\\]/g, '\\$&');

/** First letter in upper case. */
export function capitaliser(texte: string): string {
  const [premier = '', ...reste] = [...texte];
  return premier.toUpperCase() + reste.join('');
}

/** The full label trimmed, or the key when the label is empty. */
function libelleSource(champ: DefinitionChamp): string {
  return (champ.libelle ?? '').trim() || champ.cle;
}

/** Text inside the label's first pair of parentheses, or null. */
function texteEntreParentheses(libelle: string): string | null {
  const m = /\(([^)]*)\)/.exec(libelle);
  return m ? m[1]!.trim() : null;
}

/** Keeps whole words from the start within the maximum length; null when too little is left. */
function couperAuxMots(texte: string): string | null {
  let pris = '';
  for (const mot of texte.split(' ').filter(Boolean)) {
    const candidat = pris ? `${pris} ${mot}` : mot;
    if (longueur(candidat) <= LONGUEUR_MAX_LIBELLE || longueur(pris) < LONGUEUR_MIN_MOTS) pris = candidat;
    else break;
  }
  if (longueur(pris) < LONGUEUR_MIN_COUPE) return null;
  const mots = pris.split(' ');
  if (mots.length > 1 && MOTS_VIDES.has(mots[mots.length - 1]!.toLowerCase())) mots.pop();
  return mots.join(' ');
}

/**
 * Short label (`label`): shown above the input and in record sheets. Parenthesised parts and
 * any clause after a comma of a long label go; long labels are cut at a word; money-labelled
 * fields end with the currency label in parentheses, e.g. "Prix unitaire (FCFA)".
 */
export function libelleCourt(champ: DefinitionChamp, devise?: string | null): string {
  const monnaie = deviseOuDefaut(devise);
  const source = libelleSource(champ);
  const mentionneDevise = DEVISE_MENTIONNEE.test(source);
  const base = source.replace(DEVISE_ENTRE_PARENTHESES, '').trim();

  let texte = reduireEspaces(base.replace(PARENTHESES, ''));
  const ponctuation = texte.search(/[,;:]/);
  if (ponctuation >= 0 && longueur(texte) > LONGUEUR_COUPE_PONCTUATION) texte = texte.slice(0, ponctuation);
  texte = capitaliser(texte.trim());
  if (longueur(texte) > LONGUEUR_MAX_LIBELLE) texte = couperAuxMots(texte) ?? texte;
  if (texte === '') texte = base;

  const estMonnaie =
    estMontantLibelle(champ.cle, champ.type) ||
    (champ.type === 'calcule' && mentionneDevise && !cleDePourcentage(champ.cle));

  texte = texte
    .replace(new RegExp(`\\s*\\(\\s*(?:${echapper(monnaie)}|${CODES_DEVISE})\\s*\\)`, 'gi'), '')
    .replace(PARENTHESES_AVEC_DEVISE, '');
  texte = reduireEspaces(texte).trim();
  return estMonnaie ? `${texte} (${monnaie})` : texte;
}

/** Label as the form shows it: the short label, then " *" for a required field. */
export function libelleFormulaire(champ: DefinitionChamp, devise?: string | null): string {
  return libelleCourt(champ, devise) + (champ.obligatoire ? ' *' : '');
}

const LARGES = new Set(['M', 'W', '@', '#', '%']);
const MAJUSCULES_ACCENTUEES = new Set([...'ÀÂÄÇÉÈÊËÎÏÔÖÙÛÜ']);
const ETROITS = new Set([...'il1!.,;:\'\u2019|()[] ']);
const MI_ETROITS = new Set([...'frtj-/']);

/** Width in em of one character of a label, by rough glyph class. */
function largeurCaractere(c: string): number {
  if (LARGES.has(c)) return 0.92;
  if ((c >= 'A' && c <= 'Z') || MAJUSCULES_ACCENTUEES.has(c)) return 0.68;
  if (c === 'm' || c === 'w') return 0.78;
  if (ETROITS.has(c)) return 0.32;
  if (MI_ETROITS.has(c)) return 0.42;
  return 0.56;
}

/** Estimated width in em of a label text, rounded to two decimals. */
export function largeurTexteEm(texte: string): number {
  let somme = 0;
  for (const c of texte) somme += largeurCaractere(c);
  return Math.round(somme * 100) / 100;
}

/** Estimated width of the label as the form shows it (with " *" when required). */
export function largeurLibelleEm(champ: DefinitionChamp, devise?: string | null): number {
  return largeurTexteEm(libelleFormulaire(champ, devise));
}

/** Whether the key names a phone number (placeholder, and a telephone keyboard on phones). */
export function estCleTelephone(cle: string): boolean {
  const k = cle.toLowerCase();
  return k.includes('telephone') || k.includes('tel') || k.includes('whatsapp');
}

/** Placeholder of an empty input; empty for inputs that show none (lists, computed fields). */
export function placeholderChamp(champ: DefinitionChamp, devise?: string | null): string {
  switch (champ.type) {
    case 'date':
      return 'JJ/MM/AAAA';
    case 'select':
    case 'statut':
    case 'calcule':
      return '';
    case 'montant':
      return 'Ex. 25 000';
    case 'entier':
      return 'Ex. 1';
  }
  if (estCleTelephone(champ.cle)) return 'Ex. +242 06 123 45 67';
  if (champ.type === 'textarea') return 'Précisions ou notes (facultatif)';
  return `Saisir ${libelleCourt(champ, devise).toLowerCase()}`;
}

/** One-line help under the input and on the "?" mark. */
export function hintChamp(champ: DefinitionChamp, devise?: string | null): string {
  const precision = texteEntreParentheses(libelleSource(champ));
  if (precision && !INDICATIONS_IGNOREES.has(precision.toLowerCase())) return capitaliser(precision);
  switch (champ.type) {
    case 'montant':
      return 'Chiffres uniquement (espaces auto)';
    case 'calcule':
      return 'Calcul automatique en temps réel';
    case 'select':
    case 'statut':
      return 'Choisir une option';
    case 'textarea':
      return 'Notes facultatives';
    default:
      return `Renseigner : ${libelleCourt(champ, devise).toLowerCase()}`;
  }
}

/** Title of the label: full label, " — ", hint. */
export function tooltipChamp(champ: DefinitionChamp, devise?: string | null): string {
  return `${champ.libelle} — ${hintChamp(champ, devise)}`;
}
