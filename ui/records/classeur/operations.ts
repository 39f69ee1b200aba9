// The workspace's two Excel operations: export of the visible list as a workbook, import of a
// chosen workbook. Both answer a result with the message to show; neither throws.
import type { DefinitionModule } from '../catalogue';
import {
  ecrireLignesImportees,
  MESSAGE_IMPORT_REFUSE,
  octetsDe,
  type EnregistrerFichier,
  type LignesCsv,
  type OptionsImportCsv,
  type ResultatImportCsv,
} from '../csv';
import { octetsEnBase64 } from '../../base/base64';
import { enregistrerFichier, type ResultatEnregistrement } from '../../base/fichiers';
import { texteErreur } from '../../base/hote';
import { lireLignesClasseur } from './conversion';
import { classeurModule } from './ecriture';
import { estClasseurAncien, lireClasseurXlsx } from './lecture';
import { nomFichierClasseur } from './nom-fichier';
import {
  MESSAGE_CLASSEUR_ANCIEN,
  MESSAGE_CLASSEUR_ILLISIBLE,
  MESSAGE_CLASSEUR_VIDE,
  notePremiereFeuille,
  TAILLE_MAX_CLASSEUR,
  texteClasseurTropGros,
  texteExportClasseur,
  texteImportClasseurInterrompu,
  texteLignesImporteesClasseur,
} from './textes';

export const TYPE_MIME_XLSX = 'application/vnd.openxmlformats-officedocument.spreadsheetml.sheet';

export interface OptionsExportExcel {
  module: DefinitionModule;
  /** The visible records (after search, filter and sort), in their visible order. */
  fiches: readonly unknown[];
  /** The currency shown after amounts. */
  devise: string;
  maintenant?: Date;
  enregistrer?: EnregistrerFichier;
}

export interface ResultatExportExcel {
  ok: boolean;
  lignes: number;
  nomFichier: string;
  chemin?: string;
  message: string;
}

/** Builds the workbook of `fiches` and saves it as "<module id>-<time in ms>.xlsx", not opened afterwards. */
export async function exporterExcel(options: OptionsExportExcel): Promise<ResultatExportExcel> {
  const { module, fiches, devise, maintenant = new Date(), enregistrer = enregistrerFichier } = options;
  const nomFichier = nomFichierClasseur(module.id, maintenant);
  let resultat: ResultatEnregistrement;
  try {
    resultat = await enregistrer(nomFichier, TYPE_MIME_XLSX, octetsEnBase64(classeurModule({ module, fiches, devise })), false);
  } catch (e) {
    resultat = { ok: false, message: texteErreur(e) };
  }
  if (!resultat.ok) return { ok: false, lignes: 0, nomFichier, message: resultat.message };
  return { ok: true, lignes: fiches.length, nomFichier, chemin: resultat.chemin, message: texteExportClasseur(fiches.length, resultat.message) };
}

const tailleDe = (fichier: OptionsImportCsv['fichier']) => (fichier instanceof Blob ? fichier.size : fichier.byteLength);

/**
 * Imports the rows of the workbook's first sheet as new records, by the CSV import's rules: the
 * first non-empty row gives the titles (keys or labels), number fields take numbers, computed
 * fields and generated numbers and dates are filled in. A file over 50 MB is refused before it
 * is read; the whole sheet is read and checked before the first write, so a file that is not a
 * workbook, or whose titles match no field, writes nothing.
 */
export async function importerExcel(options: OptionsImportCsv): Promise<ResultatImportCsv> {
  if (!options.peutEcrire) return { ok: false, importees: 0, message: MESSAGE_IMPORT_REFUSE };
  const taille = tailleDe(options.fichier);
  if (taille > TAILLE_MAX_CLASSEUR) return { ok: false, importees: 0, message: texteClasseurTropGros(taille) };
  let lecture: LignesCsv;
  let note: string | undefined;
  try {
    const octets = await octetsDe(options.fichier);
    if (estClasseurAncien(octets)) return { ok: false, importees: 0, message: MESSAGE_CLASSEUR_ANCIEN };
    const feuille = lireClasseurXlsx(octets);
    if (feuille.feuilles > 1) note = notePremiereFeuille(feuille.nom, feuille.feuilles);
    lecture = lireLignesClasseur(options.module, feuille.lignes, feuille.systeme1904);
  } catch {
    // Not a zip, not a spreadsheet, damaged XML, or titles that match no field.
    return { ok: false, importees: 0, message: MESSAGE_CLASSEUR_ILLISIBLE };
  }
  if (lecture.vide) return { ok: false, importees: 0, message: note ? `${MESSAGE_CLASSEUR_VIDE} ${note}` : MESSAGE_CLASSEUR_VIDE };
  return ecrireLignesImportees(options, lecture, {
    note,
    lignesImportees: texteLignesImporteesClasseur,
    interrompu: texteImportClasseurInterrompu,
  });
}
