// Renders documents off the page's thread: a long statement takes seconds to lay out, and the
// window must stay responsive meanwhile. The builder and its fonts load inside the worker.
import type { DefinitionDocument } from '../types';
import { genererPdfBase64 } from './moteur';

export interface DemandeRendu {
  id: number;
  def: DefinitionDocument;
}
export type ReponseRendu = { id: number; ok: true; base64: string } | { id: number; ok: false; message: string };

self.onmessage = async (e: MessageEvent<DemandeRendu>) => {
  const { id, def } = e.data;
  try {
    const base64 = await genererPdfBase64(def);
    self.postMessage({ id, ok: true, base64 } satisfies ReponseRendu);
  } catch (err) {
    self.postMessage({ id, ok: false, message: err instanceof Error ? err.message : String(err) } satisfies ReponseRendu);
  }
};
