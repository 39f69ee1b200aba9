// Default horizontal alignment of a table column, from its field key and type: numbers right;
// dates, statuses and reference codes centred; other text left. Applies wherever the user has
// chosen no alignment of their own.
import type { TypeChamp } from '../catalogue/types';

export type AlignementH = 'left' | 'center' | 'right';

/** Row id of the header row in alignment lookups and stored cell keys. */
export const LIGNE_EN_TETE = '__header__';

const MOTS_NUMERIQUES_CALCULE = [
  'total', 'reste', 'valeur', 'montant', 'cout', 'recette', 'solde', 'net', 'brut', 'prix', 'part', 'ecart',
  'arriere', 'avance', 'moyenne', 'note', 'taux', 'qte', 'quantite', 'nb', 'nombre',
];
const MOTS_NUMERIQUES_AUTRES = [
  'montant', 'prix', 'total', 'reste', 'solde', 'tarif', 'cout', 'recette', 'salaire', 'frais', 'ecolage',
  'acompte', 'versement', 'qte', 'quantite', 'moyenne',
];
const PREFIXES_REFERENCE = [
  'code', 'ref', 'reference', 'numero', 'num', 'matricule', 'immatriculation', 'prefixe', 'identifiant',
];
const MOTS_CENTRES = ['date', 'statut', 'etat'];

export function alignementParDefaut(cle: string, type: TypeChamp | string): AlignementH {
  const k = cle.toLowerCase();
  const contient = (mots: readonly string[]) => mots.some((m) => k.includes(m));
  if (type === 'montant' || type === 'decimal' || type === 'entier') return 'right';
  if (type === 'calcule' ? contient(MOTS_NUMERIQUES_CALCULE) : contient(MOTS_NUMERIQUES_AUTRES)) return 'right';
  const debut = k.trim();
  if (
    type === 'date' ||
    type === 'statut' ||
    PREFIXES_REFERENCE.some((p) => debut.startsWith(p)) ||
    /^id(?![a-z0-9])/.test(debut) ||
    contient(MOTS_CENTRES)
  ) {
    return 'center';
  }
  return 'left';
}
