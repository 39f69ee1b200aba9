// The compact list shown on phones: a few chosen columns and the totals of the money ones.
import { soldeCaisse } from '../catalogue/caisse';
import { nombreFini, valeurDe } from '../catalogue/nombres';
import type { DefinitionModule, TypeChamp } from '../catalogue/types';
import { estMontantTelephone } from './montants';

export type AlignementColonne = 'left' | 'center' | 'right';

export interface ColonneTelephone {
  readonly cle: string;
  /** Short title shown in the header. */
  readonly titre: string;
  /** The field's type; '' when the column names no field of the module. */
  readonly type: TypeChamp | '';
  readonly alignement: AlignementColonne;
  /** Phone money: shown as money text and totalled. */
  readonly estMontant: boolean;
}

/** The number of columns the workspace asks for. */
export const NOMBRE_COLONNES_TELEPHONE = 3;

const TITRE_LONGUEUR_MAX = 13;
const MOT_LONGUEUR_MIN = 4;
const TITRE_COUPE = 12;

/** Short column title from a full label. */
export function titreCourtColonne(libelle: string): string {
  const texte = libelle.replace(/\s*\([^)]*\)/g, '').replace(/\s+/g, ' ').trim();
  const bas = texte.toLowerCase();
  if (bas.startsWith('numéro') || bas.startsWith('numero') || bas.includes('n°')) return 'Réf.';
  if (bas.startsWith('catégorie')) return 'Cat.';
  for (const mot of ['Statut', 'Date', 'Solde', 'Montant', 'Prix']) if (bas.startsWith(mot.toLowerCase())) return mot;
  const longueur = [...texte].length;
  if (longueur <= TITRE_LONGUEUR_MAX) return texte;
  const premier = texte.split(' ')[0] ?? '';
  const lp = [...premier].length;
  if (lp >= MOT_LONGUEUR_MIN && lp <= TITRE_LONGUEUR_MAX) return premier;
  return [...texte].slice(0, TITRE_COUPE).join('').trimEnd();
}

function alignement(cle: string, type: TypeChamp | ''): AlignementColonne {
  if (estMontantTelephone(cle, type) || type === 'entier') return 'right';
  if (type === 'statut' || type === 'date') return 'center';
  return 'left';
}

/**
 * Columns of the phone list: the reference column, ordinary columns, the first money column
 * (replacing the last ordinary one when places run out) and the status column last.
 */
export function colonnesTelephone(
  module: DefinitionModule,
  nombre: number = NOMBRE_COLONNES_TELEPHONE,
): ColonneTelephone[] {
  const candidates = [...new Set(module.colonnes)];
  if (candidates.length === 0 || nombre < 1) return [];
  const typeDe = (cle: string): TypeChamp | '' => module.champs.find((c) => c.cle === cle)?.type ?? '';
  const premiere = candidates[0]!;
  const statut = candidates.find((c) => typeDe(c) === 'statut');
  const montant = candidates.find((c) => c !== premiere && estMontantTelephone(c, typeDe(c)));
  // A place is kept for the status column, unless it is already the reference column.
  const places = nombre - (statut !== undefined && statut !== premiere ? 1 : 0);

  const choisies = [premiere];
  for (const c of candidates) {
    if (choisies.length >= places) break;
    if (c === statut || c === montant || choisies.includes(c)) continue;
    choisies.push(c);
  }
  if (montant !== undefined && !choisies.includes(montant)) {
    if (choisies.length < places || choisies.length < 2) choisies.push(montant);
    else choisies[choisies.length - 1] = montant;
  }
  if (statut !== undefined && !choisies.includes(statut) && choisies.length < nombre) choisies.push(statut);

  return choisies.map((cle) => {
    const champ = module.champs.find((c) => c.cle === cle);
    const type = champ?.type ?? '';
    return {
      cle,
      titre: titreCourtColonne(champ?.libelle ?? cle),
      type,
      alignement: alignement(cle, type),
      estMontant: estMontantTelephone(cle, type),
    };
  });
}

/**
 * Totals of the money columns over the records, rounded to two decimals; null when the list is
 * empty or no column is money. A missing value counts as 0; values that are not finite numbers are skipped.
 */
export function totauxTelephone(
  fiches: readonly unknown[],
  colonnes: readonly ColonneTelephone[],
): Record<string, number> | null {
  const montants = colonnes.filter((c) => c.estMontant);
  if (!Array.isArray(fiches) || fiches.length === 0 || montants.length === 0) return null;
  const totaux: Record<string, number> = {};
  for (const colonne of montants) {
    let somme = 0;
    for (const fiche of fiches) {
      somme += nombreFini(valeurDe(fiche, colonne.cle)) ?? 0;
    }
    totaux[colonne.cle] = Math.round(somme * 100) / 100;
  }
  return totaux;
}

/**
 * The field whose value a phone row shows under its reference (the client, the item, the contact,
 * the operation), or undefined when the module names none or one of the columns already shows it.
 */
export function champNomTelephone(module: DefinitionModule, colonnes: readonly ColonneTelephone[]): string | undefined {
  const cle = module.champNom;
  if (cle === undefined || colonnes.some((c) => c.cle === cle)) return undefined;
  return module.champs.some((c) => c.cle === cle) ? cle : undefined;
}

export interface LigneTotauxTelephone {
  /** First cell: "Total (n)", or "Solde (n)" in a cash book. */
  readonly libelle: string;
  /** The figure under each money column. */
  readonly montants: Readonly<Record<string, number>>;
}

/**
 * The totals row of the phone list, or null when there is none. In a cash book the amount column
 * shows the balance, money in minus money out, instead of a sum that would add spending to income.
 */
export function ligneTotauxTelephone(
  module: DefinitionModule,
  fiches: readonly unknown[],
  colonnes: readonly ColonneTelephone[],
): LigneTotauxTelephone | null {
  const totaux = totauxTelephone(fiches, colonnes);
  if (totaux === null) return null;
  const nombre = fiches.length;
  const mouvements = module.mouvements;
  if (mouvements === undefined || !(mouvements.champMontant in totaux)) return { libelle: `Total (${nombre})`, montants: totaux };
  const solde = Math.round(soldeCaisse(mouvements, fiches) * 100) / 100;
  return { libelle: `Solde (${nombre})`, montants: { ...totaux, [mouvements.champMontant]: solde } };
}
