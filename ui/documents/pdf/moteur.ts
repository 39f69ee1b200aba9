// Rendering a document definition as PDF base64 with the lazily loaded builder.
import type { DefinitionDocument } from '../types';
import { imagesDocument } from '../images';
import { chargerMoteurPdf } from './chargement';
import { composerPdf } from './composer';

/**
 * Lays out and renders a definition as PDF base64. An image the builder cannot read is left
 * out: the document is rendered again without images rather than failing for a logo.
 */
export async function genererPdfBase64(def: DefinitionDocument): Promise<string> {
  const m = await chargerMoteurPdf();
  const images = imagesDocument(def.structure);
  try {
    return await m.createPdf(composerPdf(def, images)).getBase64();
  } catch (e) {
    if (!images.logo && !images.signature && !images.cachet) throw e;
    return m.createPdf(composerPdf(def, {})).getBase64();
  }
}
