// CSV exchange of module records.
//
// For the workspace:
// - `exporterCsv({ module, fiches })` with the visible records in visible order: saves
//   "<module id>-JJ-MM-AAAA.csv" through `enregistrerFichier` and answers `{ ok, message, … }`
//   to show in the message bar. The "CSV" button is disabled when the visible list is empty.
// - `importerCsv({ module, fichier, utilisateur, peutEcrire, modeFormation, ecrire? })` with the
//   File from the chooser (accept ".csv,text/csv"; the workspace adds ".xlsx" for the Excel
//   import; close the tools drawer and empty the chooser after each choice). On a collaborator device, pass as `ecrire` the form's write path without
//   base version. Show `message`; when `importees` > 0, reload the records and call
//   `onDonneesModifiees` (also when `ok` is false: rows written before an error stay).
//
// File format: UTF-8 with a byte order mark, ";" between cells, CR LF between lines, the full
// labels as header, stored values as plain text. Text cells that a spreadsheet would run as a
// formula (starting with "=", "+", "-", "@", a tab or a carriage return) are written with a
// leading apostrophe, which the import removes again.
export { exporterCsv, importerCsv, ecrireLignesImportees, octetsDe, TYPE_MIME_CSV } from './operations';
export { decoderCsv, decoderWindows1252, type EncodageCsv, type TexteDecode } from './encodage';
export type {
  EcrireFicheImport,
  EnregistrerFichier,
  OptionsExportCsv,
  OptionsImportCsv,
  ResultatEcritureImport,
  ResultatExportCsv,
  ResultatImportCsv,
  TextesImport,
} from './operations';
export { texteCsv, celluleCsv, celluleChamp, texteValeurCsv, texteNombreCsv, BOM, SEPARATEUR_EXPORT, FIN_DE_LIGNE } from './ecriture';
export { lireEnregistrements, analyserLigne, choisirSeparateur, associerColonnes, retirerBom, ErreurCsv } from './lecture';
export { lireLignesCsv, completerFicheImportee, valeursDepuisCellules, lireCelluleNombre, type LignesCsv } from './conversion';
export { protegerFormule, retirerProtection } from './protection';
export { nomFichierCsv } from './nom-fichier';
export {
  MESSAGE_IMPORT_REFUSE,
  MESSAGE_IMPORT_VIDE,
  MESSAGE_IMPORT_ILLISIBLE,
  NOTE_WINDOWS_1252,
  texteLignesImportees,
  texteImportInterrompu,
  texteExport,
} from './textes';
