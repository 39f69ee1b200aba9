// Excel workbooks (.xlsx) in and out of a module's list. Loaded only when used (its zip library
// stays out of the first screen's script).
//
// - `exporterExcel({ module, fiches, devise })`: the visible records as "<module id>-<time in
//   ms>.xlsx" — labels as a frozen bold header, amounts as numbers in the currency's format,
//   dates as dates, the rest as text, widths from the content.
// - `ouvrirClasseur(bytes)`: a workbook's sheets (with their visibility), each read on demand
//   into typed cells, the zip's limits checked before any work. The import preview reads them.
export { exporterExcel, TYPE_MIME_XLSX, type OptionsExportExcel, type ResultatExportExcel } from './operations';
export { classeurModule, celluleClasseur, lettresColonne, nomFeuille, type OptionsClasseur } from './ecriture';
export {
  ouvrirClasseur,
  lireClasseurXlsx,
  ErreurClasseur,
  ErreurLimiteClasseur,
  ErreurTropDeLignes,
  estZip,
  estClasseurAncien,
  positionReference,
  LIGNES_FEUILLE_MAX,
  type CelluleLue,
  type ClasseurOuvert,
  type FeuilleClasseur,
  type FeuilleLue,
} from './lecture';
export { formatEstDate, genreFormat, affichageNombre, type GenreFormat } from './formats';
export { ENTREES_ZIP_MAX, TAILLE_DECOMPRESSEE_MAX } from './zip';
export { serieDepuisDateFr, dateFrDepuisSerie } from './dates-serie';
export { nomFichierClasseur } from './nom-fichier';
export * from './textes';
