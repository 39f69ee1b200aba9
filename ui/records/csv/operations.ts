// The workspace's two CSV operations: export of the visible list, import of a chosen file.
// Both answer a result with the message to show; neither throws.
import type { DefinitionModule } from '../catalogue';
import { ecrireFiche } from '../db';
import { texteEnBase64 } from '../../base/base64';
import { enregistrerFichier, type ResultatEnregistrement } from '../../base/fichiers';
import { texteErreur } from '../../base/hote';
import { completerFicheImportee, lireLignesCsv, type LignesCsv } from './conversion';
import { decoderCsv } from './encodage';
import { texteCsv } from './ecriture';
import { nomFichierCsv } from './nom-fichier';
import {
  MESSAGE_IMPORT_ILLISIBLE,
  MESSAGE_IMPORT_REFUSE,
  MESSAGE_IMPORT_VIDE,
  NOTE_WINDOWS_1252,
  texteExport,
  texteImportInterrompu,
  texteLignesImportees,
} from './textes';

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

/** What a record write answers; the form's write path (`ok`, `message`, …) fits. */
export interface ResultatEcritureImport {
  ok: boolean;
  message?: string;
}

/** Writes one new record of `table`. May throw: that ends the import. */
export type EcrireFicheImport = (table: string, fiche: Record<string, unknown>) => Promise<ResultatEcritureImport>;

export interface OptionsImportCsv {
  module: DefinitionModule;
  /** The chosen file (a File is a Blob), or its bytes. */
  fichier: Blob | ArrayBuffer | Uint8Array;
  /** The signed-in account's `identifiant`, author of the writes. */
  utilisateur: string;
  /** The role's write right (`peutEcrire`). */
  peutEcrire: boolean;
  /** Training mode: rows are stored as practice records. */
  modeFormation?: boolean;
  /**
   * The record write path. Leave it out on the main device (`ecrireFiche` with the user and
   * training mode). On a collaborator device pass the form's write path without base version,
   * which sends an upsert mutation per row through `onMutationExterne`.
   */
  ecrire?: EcrireFicheImport;
  /** Clock of the generated numbers and dates (tests). */
  horloge?: () => Date;
}

export interface ResultatImportCsv {
  /** False when the import was refused, found no data or stopped on an error. */
  ok: boolean;
  /** Rows written, also when an error stopped the import later: reload and notify when above 0. */
  importees: number;
  message: string;
}

export async function octetsDe(fichier: Blob | ArrayBuffer | Uint8Array): Promise<Uint8Array> {
  if (fichier instanceof Uint8Array) return fichier;
  if (fichier instanceof ArrayBuffer) return new Uint8Array(fichier);
  return new Uint8Array(await fichier.arrayBuffer());
}

/**
 * Imports the rows of a CSV file as new records of the module (new ids; computed fields and
 * generated numbers and dates filled in; nothing validated). A file that is not UTF-8 is read as
 * Windows-1252 (French Excel's CSV), and the message then says so. The whole file is read and parsed
 * before the first write, so a malformed file writes nothing. Rows are then written one by one;
 * a write that answers `ok: false` is not counted, a write that throws stops the import and the
 * rows written before it stay (the message says how many).
 *
 * After it, when `importees` > 0, the workspace reloads its records and calls `onDonneesModifiees`.
 */
export async function importerCsv(options: OptionsImportCsv): Promise<ResultatImportCsv> {
  if (!options.peutEcrire) return { ok: false, importees: 0, message: MESSAGE_IMPORT_REFUSE };
  let lecture: LignesCsv;
  let note: string | undefined;
  try {
    const { texte, encodage } = decoderCsv(await octetsDe(options.fichier));
    if (encodage === 'windows-1252') note = NOTE_WINDOWS_1252;
    lecture = lireLignesCsv(options.module, texte);
  } catch {
    return { ok: false, importees: 0, message: MESSAGE_IMPORT_ILLISIBLE };
  }
  return ecrireLignesImportees(options, lecture, { note });
}

export interface TextesImport {
  /** Said after the count on success (how the file was read). */
  note?: string;
  /** The count message; the CSV one by default. */
  lignesImportees?: (nombre: number) => string;
  /** The message of an import stopped by an error; the CSV one by default. */
  interrompu?: (nombre: number) => string;
}

/**
 * Writes the rows a file gave (already read and parsed whole, so a malformed file has written
 * nothing) as new records, one by one; a write answering `ok: false` is not counted, a write
 * that throws stops the import and the rows written before it stay (the message says how many).
 * Shared by every file format the workspace imports.
 */
export async function ecrireLignesImportees(
  options: Omit<OptionsImportCsv, 'fichier'>,
  lecture: LignesCsv,
  textes: TextesImport = {},
): Promise<ResultatImportCsv> {
  const { module, utilisateur, modeFormation = false, horloge = () => new Date() } = options;
  if (!options.peutEcrire) return { ok: false, importees: 0, message: MESSAGE_IMPORT_REFUSE };
  if (lecture.vide) return { ok: false, importees: 0, message: MESSAGE_IMPORT_VIDE };
  const { note, lignesImportees = texteLignesImportees, interrompu = texteImportInterrompu } = textes;
  const ecrire: EcrireFicheImport =
    options.ecrire ??
    (async (table, fiche) => {
      // The workspace reloads its list once the import ends (see above), not after each row.
      await ecrireFiche(table, fiche, utilisateur, modeFormation, { origine: 'espace' });
      return { ok: true };
    });

  let importees = 0;
  // Each row gets its own millisecond, so rows written within one millisecond never share a
  // generated number (its last four digits come from the time).
  let dernierInstant = -Infinity;
  try {
    for (const valeurs of lecture.lignes) {
      dernierInstant = Math.max(horloge().getTime(), dernierInstant + 1);
      const resultat = await ecrire(module.table, completerFicheImportee(module, valeurs, new Date(dernierInstant)));
      if (resultat?.ok === true) importees++;
    }
  } catch {
    return { ok: false, importees, message: interrompu(importees) };
  }
  const message = lignesImportees(importees);
  return { ok: true, importees, message: note ? `${message} ${note}` : message };
}
