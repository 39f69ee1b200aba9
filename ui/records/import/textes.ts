// The import's messages, shown in the preview and the workspace's message bar.
import { LIGNES_IMPORT_MAX } from './limites';

export const MESSAGE_IMPORT_REFUSE = 'Rôle Lecteur : import CSV refusé.';
export const MESSAGE_CLASSEUR_ANCIEN =
  'Classeur Excel 97-2003 (.xls) non pris en charge : enregistrez-le au format .xlsx ou CSV puis importez-le. Aucune ligne importée.';
export const MESSAGE_ILLISIBLE =
  "Impossible de lire ce fichier : ce n'est ni un classeur .xlsx ni un fichier CSV lisible. Aucune ligne importée.";
export const MESSAGE_VIDE = 'Le fichier ne contient aucune donnée à importer.';
export const MESSAGE_TROP_DE_LIGNES = `Fichier de plus de ${LIGNES_IMPORT_MAX.toLocaleString('fr-FR')} lignes : importez-le en plusieurs fichiers. Aucune ligne importée.`;
export const MESSAGE_ARCHIVE_HOSTILE =
  'Classeur refusé : son contenu décompressé dépasse les limites d’un import (archive anormale ou trop volumineuse). Aucune ligne importée.';
export const MESSAGE_ECHEC_ECRITURE = "L'import n'a pas pu être enregistré : aucune ligne n'a été écrite.";
export const MESSAGE_CONFLIT =
  "Une fiche déjà présente a été modifiée pendant l'aperçu : aucune ligne n'a été écrite. Relancez l'import.";

const megaoctets = (octets: number) => (octets / (1024 * 1024)).toLocaleString('fr-FR', { maximumFractionDigits: 1 });

export const texteFichierTropGros = (taille: number): string =>
  `Fichier trop volumineux (${megaoctets(taille)} Mo) : 50 Mo au plus. Enregistrez-le en plusieurs fichiers. Aucune ligne importée.`;

/** No row of the first ones names a field: which titles are expected. */
export const texteAucunTitre = (libelles: readonly string[]): string =>
  `Aucune colonne reconnue dans les premières lignes. Titres attendus : ${libelles.join(', ')}. Choisissez la ligne des titres et le champ de chaque colonne, ou corrigez les titres du fichier.`;

export const NOTES_ENCODAGE = {
  'utf-16': 'Encodage lu : UTF-16 (texte Unicode d’Excel).',
  'windows-1252': 'Encodage lu : Windows-1252 (CSV enregistré par Excel), accents conservés.',
  'mac-roman': 'Encodage lu : Mac Roman (ancien Mac), accents conservés.',
  incertain: 'Encodage non reconnu avec certitude (Windows-1252 ou Mac Roman) : vérifiez les accents dans l’aperçu avant d’importer.',
} as const;

export const texteResultat = (creees: number, modifiees: number, laissees: number, enErreur: number): string => {
  const parties = [`${creees} fiche(s) créée(s)`];
  if (modifiees > 0) parties.push(`${modifiees} mise(s) à jour`);
  if (laissees > 0) parties.push(`${laissees} déjà présente(s) laissée(s)`);
  if (enErreur > 0) parties.push(`${enErreur} ligne(s) en erreur non importée(s)`);
  return `Import terminé : ${parties.join(', ')}.`;
};
