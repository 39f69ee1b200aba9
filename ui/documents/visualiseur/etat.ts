// The document shown in the A4 viewer (a global layer): any feature shows one with
// `montrerDocument` and the viewer draws it above every screen until it is closed.
import { signal } from '@preact/signals';
import type { DefinitionDocument, Orientation } from '../types';
import type { ResultatEnregistrement } from '../../base/fichiers';

export interface ProprietesVisualiseur {
  document: DefinitionDocument;
  typeDocument: 'fiche' | 'liste';
  /** Renders the definition as PDF base64 (for sharing by file). */
  genererPdfBase64(): Promise<string>;
  /** File name when sharing by file (module id + "-" + orientation + ".pdf"). */
  nomFichierPdf?: string;
  /** The caller remembers the orientation and shows the document again in it. */
  onChangerOrientation?(o: Orientation): void;
  onImprimer(): Promise<unknown>;
  onTelechargerPdf(): Promise<unknown>;
  onOuvrirExterne(): Promise<unknown>;
  /** Given when the document covers exactly one record: the WhatsApp summary. */
  onPartager?(): void;
  /** Called after the viewer closed. */
  onFermer?(): void;
  /** The caller's latest message, shown when the viewer has none of its own. */
  statutOperation?: string;
}

export const documentAffiche = signal<ProprietesVisualiseur | null>(null);
/** The caller's latest message for the open viewer. */
export const statutVisualiseur = signal('');

export function montrerDocument(p: ProprietesVisualiseur): void {
  statutVisualiseur.value = p.statutOperation ?? '';
  documentAffiche.value = p;
}

export function fermerDocument(): void {
  const p = documentAffiche.peek();
  if (!p) return;
  documentAffiche.value = null;
  p.onFermer?.();
}

export const visualiseurOuvert = () => documentAffiche.peek() !== null;

export type { ResultatEnregistrement };
