// The workspace's Excel export of the visible list as a workbook; answers a result with the
// message to show, never throws. (Workbooks are imported through the import preview.)
import type { DefinitionModule } from '../catalogue';
import type { EnregistrerFichier } from '../csv';
import { octetsEnBase64 } from '../../base/base64';
import { enregistrerFichier, type ResultatEnregistrement } from '../../base/fichiers';
import { texteErreur } from '../../base/hote';
import { classeurModule } from './ecriture';
import { nomFichierClasseur } from './nom-fichier';
import { texteExportClasseur } from './textes';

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
