// CSV files of module records.
//
// - `exporterCsv({ module, fiches })` with the visible records in visible order: saves
//   "<module id>-JJ-MM-AAAA.csv" through `enregistrerFichier` and answers `{ ok, message, … }`
//   to show in the message bar. The "CSV" button is disabled when the visible list is empty.
// - Reading: `decoderCsv` (UTF-8 with or without a byte order mark, UTF-16 with one,
//   Windows-1252 or Mac Roman told apart, or said uncertain), `choisirSeparateur` (tab, ";" or
//   ","), `lireEnregistrements`. The import preview (records/import) reads files with them.
//
// File format: UTF-8 with a byte order mark, ";" between cells, CR LF between lines, the full
// labels as header, stored values as plain text. Text cells that a spreadsheet would run as a
// formula are written with a leading apostrophe, which the import removes again; a phone number
// ("+242 06 …") is not a formula and is written as it is.
export { exporterCsv, TYPE_MIME_CSV, type EnregistrerFichier, type OptionsExportCsv, type ResultatExportCsv } from './operations';
export { decoderCsv, decoderWindows1252, decoderMacRoman, type EncodageCsv, type TexteDecode } from './encodage';
export { texteCsv, celluleCsv, celluleChamp, texteValeurCsv, texteNombreCsv, BOM, SEPARATEUR_EXPORT, FIN_DE_LIGNE } from './ecriture';
export {
  lireEnregistrements,
  analyserLigne,
  choisirSeparateur,
  retirerBom,
  normaliserFinsDeLigne,
  ErreurCsv,
  ErreurTropDeLignesCsv,
  type Separateur,
} from './lecture';
export { protegerFormule, retirerProtection } from './protection';
export { nomFichierCsv } from './nom-fichier';
export { texteExport } from './textes';
