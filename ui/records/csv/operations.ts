// The workspace's CSV export of the visible list; answers a result with the message to show,
// never throws. (Files are imported through the import preview.)
import type { DefinitionModule } from '../catalogue';
import { texteEnBase64 } from '../../base/base64';
import { enregistrerFichier, type ResultatEnregistrement } from '../../base/fichiers';
import { texteErreur } from '../../base/hote';
import { texteCsv } from './ecriture';
import { nomFichierCsv } from './nom-fichier';
import { texteExport } from './textes';

export const TYPE_MIME_CSV = 'text/csv;charset=utf-8';

export type EnregistrerFichier = (
  nomFichier: string,
  typeMime: string,
  contenuBase64: string,
  ouvrirApres?: boolean,
) => Promise<ResultatEnregistrement>;

export interface OptionsExportCsv {
  module: DefinitionModule;
  /** The visible records (after search, filter and sort), in their visible order. */
  fiches: readonly unknown[];
  /** Gives the date in the file name (today by default). */
  maintenant?: Date;
  /** The save operation; `enregistrerFichier` (host command, or a download without host) by default. */
  enregistrer?: EnregistrerFichier;
}

export interface ResultatExportCsv {
  ok: boolean;
  /** Data lines written. */
  lignes: number;
  nomFichier: string;
  chemin?: string;
  message: string;
}

/**
 * Builds the CSV of `fiches` and saves it as "<module id>-JJ-MM-AAAA.csv", not opened afterwards.
 * Message: the line count, " ligne(s) CSV exportée(s). " and the save's message; on failure, the
 * save's message alone.
 */
export async function exporterCsv(options: OptionsExportCsv): Promise<ResultatExportCsv> {
  const { module, fiches, maintenant = new Date(), enregistrer = enregistrerFichier } = options;
  const nomFichier = nomFichierCsv(module.id, maintenant);
  const lignes = fiches.length;
  let resultat: ResultatEnregistrement;
  try {
    resultat = await enregistrer(nomFichier, TYPE_MIME_CSV, texteEnBase64(texteCsv(module, fiches)), false);
  } catch (e) {
    resultat = { ok: false, message: texteErreur(e) };
  }
  if (!resultat.ok) return { ok: false, lignes: 0, nomFichier, message: resultat.message };
  return { ok: true, lignes, nomFichier, chemin: resultat.chemin, message: texteExport(lignes, resultat.message) };
}
