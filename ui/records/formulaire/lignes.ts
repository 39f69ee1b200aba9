// The lines of a record that bills several (a campaign), as the form edits them: rows typed one
// by one, the tax switched on or off, and the catalogue's `quantite` and `prix_unitaire` following
// the lines (see the campaign module), so the computed total is always what the lines bill.
import { CLE_LIGNES_CAMPAGNE, CLE_TAXE_CAMPAGNE, designationCampagne, quantiteEtPrix, taxeCampagne, type TaxeCampagne } from '../catalogue/campagnes';
import { nombreFini, valeurDe } from '../catalogue/nombres';
import type { DefinitionModule, ValeursFiche } from '../catalogue/types';

/** A row as typed: a number, or '' while its input is empty. */
export interface LigneSaisie {
  designation: string;
  quantite: number | '';
  prix_unitaire: number | '';
}

/** Key of the lines' error in the form's errors. */
export const CLE_ERREUR_LIGNES = CLE_LIGNES_CAMPAGNE;

const nombreOuVide = (v: unknown): number | '' => nombreFini(v) ?? '';

/** The rows the values hold, or null while the record is a single line in its own fields. */
export function lignesSaisies(valeurs: Readonly<ValeursFiche>): LigneSaisie[] | null {
  const v = valeurs[CLE_LIGNES_CAMPAGNE];
  if (!Array.isArray(v) || v.length === 0) return null;
  return v.map((l) => ({
    designation: typeof valeurDe(l, 'designation') === 'string' ? (valeurDe(l, 'designation') as string) : '',
    quantite: nombreOuVide(valeurDe(l, 'quantite')),
    prix_unitaire: nombreOuVide(valeurDe(l, 'prix_unitaire')),
  }));
}

/** The single line the record's own fields hold, as a first row. */
export function ligneDesChamps(valeurs: Readonly<ValeursFiche>): LigneSaisie {
  return { designation: designationCampagne(valeurs), quantite: nombreOuVide(valeurs.quantite), prix_unitaire: nombreOuVide(valeurs.prix_unitaire) };
}

/** The tax the values carry (null: none). */
export const taxeSaisie = (valeurs: Readonly<ValeursFiche>): TaxeCampagne | null => taxeCampagne(valeurs);

/**
 * The values with these rows and this tax: the rows stored as typed, the tax stored or cleared
 * (null, so that clearing it also reaches the main device from a phone), and the catalogue's
 * quantity and unit price following them.
 */
export function avecLignes(valeurs: Readonly<ValeursFiche>, lignes: readonly LigneSaisie[], taxe: TaxeCampagne | null): ValeursFiche {
  const chiffrees = lignes.map((l) => ({ designation: l.designation, quantite: l.quantite === '' ? 0 : l.quantite, prix_unitaire: l.prix_unitaire === '' ? 0 : l.prix_unitaire }));
  return {
    ...valeurs,
    [CLE_LIGNES_CAMPAGNE]: lignes.map((l) => ({ ...l })),
    [CLE_TAXE_CAMPAGNE]: taxe ? { ...taxe } : null,
    ...quantiteEtPrix(chiffrees, taxe),
  };
}

/** A row left empty by "Ajouter une ligne". */
export const ligneVide = (): LigneSaisie => ({ designation: '', quantite: 1, prix_unitaire: '' });

/** The message of the first row that cannot be saved, or none. */
export function verifierLignes(module: DefinitionModule, valeurs: Readonly<ValeursFiche>): Record<string, string> {
  if (module.lignesFacturees !== true) return {};
  const lignes = lignesSaisies(valeurs);
  if (!lignes) return {};
  for (const [i, l] of lignes.entries()) {
    const manque = [
      l.designation.trim() === '' ? 'la désignation' : '',
      l.quantite === '' || l.quantite <= 0 ? 'une quantité supérieure à 0' : '',
      l.prix_unitaire === '' || l.prix_unitaire < 0 ? 'un prix unitaire (0 ou plus)' : '',
    ].filter(Boolean);
    if (manque.length > 0) return { [CLE_ERREUR_LIGNES]: `Ligne ${i + 1} : indiquez ${manque.join(', ')}.` };
  }
  return {};
}
