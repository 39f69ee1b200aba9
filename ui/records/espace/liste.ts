// The visible list of a module: search, status filter and sort over the loaded records, and the
// texts derived from it (indicator values, count line). Pure: no DOM, no storage.
import { champParCle, champStatut } from '../catalogue';
import { nombreFini } from '../catalogue/nombres';
import type { DefinitionModule, SensTri } from '../catalogue/types';
import { estMontantAffichage, texteMontant } from '../champs/montants';
import { normaliserRecherche } from '../../base/recherche';

export type Fiche = Record<string, unknown>;

/** The status filter value that keeps every record. */
export const FILTRE_TOUS = 'TOUS';

export interface ReglagesListe {
  recherche: string;
  filtre: string;
  colonneTri: string;
  sensTri: SensTri;
}

/** A stored value as text: missing as empty, numbers in plain decimal form. */
export function texteValeur(v: unknown): string {
  return v === undefined || v === null ? '' : String(v);
}

export { normaliserRecherche };

// Records are immutable once loaded: their searchable text is computed once per object.
const textesRecherche = new WeakMap<object, string>();

/** All property values of the record (metadata included), joined by spaces and normalised. */
export function texteRecherche(fiche: Fiche): string {
  let texte = textesRecherche.get(fiche);
  if (texte === undefined) {
    texte = normaliserRecherche(Object.values(fiche).map(texteValeur).join(' '));
    textesRecherche.set(fiche, texte);
  }
  return texte;
}

/** Records kept by the status filter and the search, in their given order. */
export function filtrerFiches(module: DefinitionModule, fiches: readonly Fiche[], recherche: string, filtre: string): Fiche[] {
  const statut = champStatut(module)?.cle;
  const cherche = normaliserRecherche(recherche);
  return fiches.filter((f) => {
    if (filtre !== FILTRE_TOUS && (statut === undefined || texteValeur(f[statut]) !== filtre)) return false;
    return cherche === '' || texteRecherche(f).includes(cherche);
  });
}

/** A "JJ/MM/AAAA" text rewritten as "AAAA-MM-JJ"; other texts unchanged. */
export function cleDateTri(v: unknown): string {
  const texte = texteValeur(v);
  const m = /^(\d{2})\/(\d{2})\/(\d{4})$/.exec(texte);
  return m ? `${m[3]}-${m[2]}-${m[1]}` : texte;
}

const collateurFr = new Intl.Collator('fr');
const nombreOuZero = (v: unknown): number => nombreFini(v) ?? 0;

/** Ascending comparison of two records on one column, by the column's field type. */
export function comparateurColonne(module: DefinitionModule, cle: string): (a: Fiche, b: Fiche) => number {
  const champ = champParCle(module, cle);
  if (champ && (estMontantAffichage(champ.cle, champ.type) || champ.type === 'entier')) {
    return (a, b) => nombreOuZero(a[cle]) - nombreOuZero(b[cle]);
  }
  if (champ?.type === 'date') {
    return (a, b) => {
      const x = cleDateTri(a[cle]);
      const y = cleDateTri(b[cle]);
      return x < y ? -1 : x > y ? 1 : 0;
    };
  }
  return (a, b) => collateurFr.compare(texteValeur(a[cle]), texteValeur(b[cle]));
}

/** A sorted copy (stable: equal records keep their order); no sort column keeps the order. */
export function trierFiches(module: DefinitionModule, fiches: readonly Fiche[], colonne: string, sens: SensTri): Fiche[] {
  if (!colonne) return [...fiches];
  const comparer = comparateurColonne(module, colonne);
  const signe = sens === 'desc' ? -1 : 1;
  return [...fiches].sort((a, b) => signe * comparer(a, b));
}

/**
 * The visible list. Sorting first and filtering after gives the same list as the other way
 * round (the sort is stable and the filter keeps order), and lets a caller keep the sorted
 * list while only the search changes.
 */
export function listeVisible(module: DefinitionModule, fiches: readonly Fiche[], reglages: ReglagesListe): Fiche[] {
  const triees = trierFiches(module, fiches, reglages.colonneTri, reglages.sensTri);
  return filtrerFiches(module, triees, reglages.recherche, reglages.filtre);
}

/** A click on a column title: the same column flips its direction, another one sorts ascending. */
export function triApresClic(reglages: Pick<ReglagesListe, 'colonneTri' | 'sensTri'>, cle: string): Pick<ReglagesListe, 'colonneTri' | 'sensTri'> {
  if (reglages.colonneTri === cle) return { colonneTri: cle, sensTri: reglages.sensTri === 'asc' ? 'desc' : 'asc' };
  return { colonneTri: cle, sensTri: 'asc' };
}

export const estExemple = (f: Fiche): boolean => f.est_exemple === true;

export interface ValeurIndicateur {
  libelle: string;
  texte: string;
}

/** Indicator cards: computed on the visible real records, or on all visible ones when none is real. */
export function valeursIndicateurs(module: DefinitionModule, visibles: readonly Fiche[], devise?: string): ValeurIndicateur[] {
  const reelles = visibles.filter((f) => !estExemple(f));
  const base = reelles.length > 0 ? reelles : visibles;
  return module.indicateurs.map((ind) => {
    let valeur: number;
    try {
      valeur = ind.formule(base);
    } catch {
      valeur = 0;
    }
    return { libelle: ind.libelle, texte: ind.estMontant ? texteMontant(valeur, devise) : String(valeur) };
  });
}

/**
 * What the indicators are computed on, when it needs saying: "hors exemples" when the visible list
 * mixes samples with real records (the samples are left out), "exemples" when it holds samples
 * only; null when no sample is visible.
 */
export function baseIndicateurs(visibles: readonly Fiche[]): 'hors exemples' | 'exemples' | null {
  const exemples = visibles.filter(estExemple).length;
  if (exemples === 0) return null;
  return exemples === visibles.length ? 'exemples' : 'hors exemples';
}

/** The line under the module's heading. */
export function ligneCompte(visibles: readonly Fiche[], peutEcrire: boolean): string {
  const n = visibles.length;
  let texte = `${n} ${n > 1 ? 'éléments' : 'élément'}`;
  if (n > 0 && visibles.every(estExemple)) texte += ' (exemples)';
  if (!peutEcrire) texte += ' · Lecture seule';
  return texte;
}
