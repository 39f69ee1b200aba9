// The PDF builder with its Roboto faces, loaded on the first document only (two lazy chunks:
// the builder and the fonts), then kept for the page's life.
// Kept apart from the layout so that callers with their own layout (training titles) do not pull
// the document layout into the first screen's script.
import type { DocumentPdf } from './composer';

interface DocumentConstruit {
  getBase64(): Promise<string>;
}
export interface MoteurPdf {
  createPdf(doc: DocumentPdf): DocumentConstruit;
}

const FACES = {
  normal: 'Roboto-Regular.ttf',
  bold: 'Roboto-Medium.ttf',
  italics: 'Roboto-Italic.ttf',
  bolditalics: 'Roboto-MediumItalic.ttf',
} as const;

let moteur: Promise<MoteurPdf> | undefined;

export function chargerMoteurPdf(): Promise<MoteurPdf> {
  moteur ??= (async () => {
    const [{ default: pdfMake }, { default: vfs }] = await Promise.all([
      import('pdfmake/build/pdfmake'),
      import('pdfmake/build/vfs_fonts'),
    ]);
    const fichiers = vfs as unknown as Record<string, string>;
    const builder = pdfMake as unknown as MoteurPdf & {
      addVirtualFileSystem(v: unknown): void;
      fonts: Record<string, Record<string, string>>;
    };
    builder.addVirtualFileSystem(fichiers);
    // A face missing from the font files falls back to the regular one.
    const faces: Record<string, string> = {};
    for (const [face, fichier] of Object.entries(FACES)) faces[face] = fichier in fichiers ? fichier : FACES.normal;
    builder.fonts = { Roboto: faces };
    return builder;
  })().catch((e: unknown) => {
    moteur = undefined; // a failed load may be retried by the next document
    throw e;
  });
  return moteur;
}
