// Importing a file into a module: a CSV file or an Excel workbook read as people have them,
// shown in a preview before anything is written, then written in one batch.
//
// - `useImport(ports)` in the workspace: `ouvrir(file)` from the chooser (accept
//   `TYPES_FICHIER_IMPORT`), then render `<ApercuImport>` while `etat` is set.
// - `construireApercu`/`planifierImport`: the preview and what confirming writes, pure.
// - `ouvrirFichierImport`: a file's sheets (limits checked first); `ecrireImport`: the write.
export { ApercuImport } from './ApercuImport';
export { useImport, type EtatApercuImport, type ImportEspace, type PortsImport } from './useImport';
export {
  construireApercu,
  planifierImport,
  indexerExistantes,
  champCode,
  type Apercu,
  type LigneApercu,
  type LignesSource,
  type PlanImport,
  type ChoixExistantes,
  type ReglagesApercu,
} from './apercu';
export { ouvrirFichierImport, sourceCsv, RefusImport, type SourceImport } from './fichier';
export { ecrireImport, type ResultatImport } from './ecriture';
export { lireCellule, type ValeurCellule } from './cellules';
export { associerTitres, trouverLigneEntete, formeTitre } from './titres';
export { LIGNES_IMPORT_MAX, TAILLE_FICHIER_MAX } from './limites';
export * from './textes';

/** Files the import's chooser offers: CSV and tab-separated text, and Excel workbooks. */
export const TYPES_FICHIER_IMPORT =
  '.csv,text/csv,.txt,.tsv,text/plain,text/tab-separated-values,.xlsx,application/vnd.openxmlformats-officedocument.spreadsheetml.sheet';
