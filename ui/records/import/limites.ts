// What one import takes at most, checked before the work it would cost.

/** The largest file read, CSV or workbook. */
export const TAILLE_FICHIER_MAX = 50 * 1024 * 1024;
/** Data rows one import writes at most. */
export const LIGNES_IMPORT_MAX = 100_000;
/** Rows above the data a sheet may have (titles, blank lines, the header). */
export const LIGNES_AU_DESSUS_MAX = 100;
