// From a sheet's typed cells to the values of the records to write, through the same column
// mapping and cell rules as a CSV file: header titles matched to keys or labels, numbers for
// number fields, and dates as "JJ/MM/AAAA" whether the sheet holds them as dates, as serial
// numbers or as ISO text.
import type { DefinitionChamp, DefinitionModule } from '../catalogue';
import { associerColonnes, ErreurCsv, valeursDepuisCellules, type LignesCsv } from '../csv';
import { isoVersDateFr } from '../dates';
import { dateFrDepuisSerie } from './dates-serie';
import type { CelluleLue } from './lecture';

/** A cell as the text a CSV cell would hold for the field. */
export function texteCellule(cellule: CelluleLue | undefined, champ: DefinitionChamp | undefined, systeme1904 = false): string {
  if (!cellule) return '';
  switch (cellule.type) {
    case 'booleen':
      return cellule.valeur ? 'VRAI' : 'FAUX';
    case 'texte':
      return champ?.type === 'date' ? isoVersDateFr(cellule.texte.trim()) : cellule.texte;
    case 'nombre':
      if (cellule.date) return cellule.date;
      // A plain number in a date column is a serial date that lost its format.
      if (champ?.type === 'date') return dateFrDepuisSerie(cellule.valeur, systeme1904) ?? String(cellule.valeur);
      return String(cellule.valeur);
  }
}

/** The rows of a sheet as record values. Throws ErreurCsv when no column title matches a field. */
export function lireLignesClasseur(
  module: DefinitionModule,
  lignes: readonly (readonly (CelluleLue | undefined)[])[],
  systeme1904 = false,
): LignesCsv {
  const pleines = lignes.filter((l) => l.some((c) => c !== undefined && !(c.type === 'texte' && c.texte.trim() === '')));
  if (pleines.length < 2) return { vide: true };
  const [entete, ...donnees] = pleines;
  const titres = Array.from(entete!, (c) => texteCellule(c, undefined).trim());
  const colonnes = associerColonnes(module, titres);
  if (!colonnes.some((c) => c !== undefined)) throw new ErreurCsv('Aucune colonne ne correspond au module.');
  return {
    vide: false,
    lignes: donnees.map((ligne) => {
      const cellules = colonnes.map((champ, i) => (ligne[i] === undefined ? undefined : texteCellule(ligne[i], champ, systeme1904).trim()));
      return valeursDepuisCellules(colonnes, cellules as string[]);
    }),
  };
}
