// The Excel exchange's messages, shown in the workspace's message bar.

/** The largest workbook the import opens; a bigger one is refused before it is read. */
export const TAILLE_MAX_CLASSEUR = 50 * 1024 * 1024;

export const MESSAGE_CLASSEUR_ILLISIBLE =
  "Impossible de lire ce classeur Excel. Vérifiez qu'il s'agit d'un fichier .xlsx et que sa première ligne porte les libellés du module. Aucune ligne importée.";
export const MESSAGE_CLASSEUR_ANCIEN =
  'Classeur Excel 97-2003 (.xls) non pris en charge : enregistrez-le au format .xlsx ou CSV puis importez-le. Aucune ligne importée.';
export const MESSAGE_CLASSEUR_VIDE = 'Le classeur Excel ne contient aucune donnée à importer.';

const megaoctets = (octets: number) => (octets / (1024 * 1024)).toLocaleString('fr-FR', { maximumFractionDigits: 1 });

export const texteClasseurTropGros = (taille: number): string =>
  `Classeur trop volumineux (${megaoctets(taille)} Mo) : 50 Mo au plus. Enregistrez-le en plusieurs fichiers ou en CSV. Aucune ligne importée.`;

export const texteLignesImporteesClasseur = (nombre: number): string => `${nombre} ligne(s) importée(s) depuis le classeur Excel.`;

export const texteImportClasseurInterrompu = (nombre: number): string =>
  nombre > 0
    ? `Import du classeur Excel interrompu par une erreur d'enregistrement. ${texteLignesImporteesClasseur(nombre)}`
    : "Import du classeur Excel interrompu par une erreur d'enregistrement. Aucune ligne importée.";

/** Said after the count when the workbook held several sheets. */
export const notePremiereFeuille = (nom: string, feuilles: number): string =>
  `Seule la première feuille (« ${nom} ») a été lue ; le classeur en compte ${feuilles}.`;

export const texteExportClasseur = (nombre: number, messageEnregistrement: string): string =>
  `${nombre} ligne(s) exportée(s) dans le classeur Excel. ${messageEnregistrement}`;
