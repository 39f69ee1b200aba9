// The CSV exchange's messages, shown as they are in the workspace's message bar.

export const MESSAGE_IMPORT_REFUSE = 'Rôle Lecteur : import CSV refusé.';
export const MESSAGE_IMPORT_VIDE = 'Le fichier CSV ne contient aucune donnée à importer.';
export const MESSAGE_IMPORT_ILLISIBLE = "Impossible de lire ce fichier CSV. Vérifiez l'encodage UTF-8 et les colonnes.";

export const texteLignesImportees = (nombre: number): string => `${nombre} ligne(s) importée(s) depuis le fichier CSV.`;

/** An import stopped by an error: the single import message, and, when rows were already
 * written, that they stay, so nothing is half-written silently. */
export const texteImportInterrompu = (nombre: number): string =>
  nombre > 0 ? `${MESSAGE_IMPORT_ILLISIBLE} ${texteLignesImportees(nombre)}` : MESSAGE_IMPORT_ILLISIBLE;

export const texteExport = (nombre: number, messageEnregistrement: string): string =>
  `${nombre} ligne(s) CSV exportée(s). ${messageEnregistrement}`;

/** Said after the count when the file was not UTF-8, so the user knows how it was read. */
export const NOTE_WINDOWS_1252 = 'Encodage lu : Windows-1252 (CSV enregistré par Excel), accents conservés.';
