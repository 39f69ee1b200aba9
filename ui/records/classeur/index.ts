// Excel workbooks (.xlsx) in and out of a module's list. Loaded only when used (its zip library
// stays out of the first screen's script).
//
// - `exporterExcel({ module, fiches, devise })`: the visible records as "<module id>-<time in
//   ms>.xlsx" — labels as a frozen bold header, amounts as numbers in the currency's format,
//   dates as dates, the rest as text, widths from the content.
// - `importerExcel(options of importerCsv)`: the first sheet of a workbook, through the CSV
//   import's mapping and writes. Refuses files over 50 MB unread, old .xls files, and anything
//   that is not a readable workbook, writing nothing.
export { exporterExcel, importerExcel, TYPE_MIME_XLSX, type OptionsExportExcel, type ResultatExportExcel } from './operations';
export { classeurModule, celluleClasseur, lettresColonne, nomFeuille, type OptionsClasseur } from './ecriture';
export { lireClasseurXlsx, ErreurClasseur, estZip, estClasseurAncien, formatEstDate, positionReference, TAILLE_MAX_PARTIE, type CelluleLue, type FeuilleLue } from './lecture';
export { lireLignesClasseur, texteCellule } from './conversion';
export { serieDepuisDateFr, dateFrDepuisSerie } from './dates-serie';
export { nomFichierClasseur } from './nom-fichier';
export * from './textes';
