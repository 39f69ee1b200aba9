// Saving documents as PDF files through the file bridge (Documents folder on the main device,
// a download on a collaborator device), with the exact file names and messages.
import type { DefinitionModule } from '../records/catalogue/types';
import { enregistrerFichier, type ResultatEnregistrement } from '../base/fichiers';
import { texteErreur } from '../base/hote';
import type { StructureOrganisme } from '../records/structure/structure';
import { construireFicheVierge } from './construction';
import { libelleOrientation } from './geometrie';
import { genererPdfBase64HorsPage as genererPdfBase64 } from './pdf/hors-page';
import type { DefinitionDocument, Orientation } from './types';

export const TYPE_PDF = 'application/pdf';

/** "module1-portrait-1796094616160.pdf". */
export function nomFichierDocument(moduleId: string, orientation: Orientation, maintenantMs: number = Date.now()): string {
  return `${moduleId}-${orientation}-${maintenantMs}.pdf`;
}

export function nomFichierVierge(moduleId: string, orientation: Orientation): string {
  return `fiche-vierge-${moduleId}-${orientation}.pdf`;
}

export const avecExtensionPdf = (nom: string) => (nom.toLowerCase().endsWith('.pdf') ? nom : nom + '.pdf');

export async function exporterPdf(def: DefinitionDocument, nomFichier: string, ouvrirApres = false): Promise<ResultatEnregistrement> {
  const base64 = await genererPdfBase64(def);
  return enregistrerFichier(avecExtensionPdf(nomFichier), TYPE_PDF, base64, ouvrirApres);
}

export async function genererFicheVierge(
  module: DefinitionModule,
  structure: StructureOrganisme,
  orientation: Orientation,
): Promise<ResultatEnregistrement> {
  const def = construireFicheVierge(module, structure, orientation);
  return exporterPdf(def, nomFichierVierge(module.id, orientation), false);
}

/** The workspace's message after an export or a print: the result's message and the orientation. */
export function messageAvecOrientation(message: string, orientation: Orientation | undefined): string {
  return `${message} (${libelleOrientation(orientation)})`;
}

export const messageErreurExport = (e: unknown) => 'Erreur export PDF : ' + texteErreur(e);
export const messageErreurImpression = (e: unknown) => 'Erreur impression : ' + texteErreur(e);
