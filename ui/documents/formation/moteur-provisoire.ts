// Stand-in for the shared PDF engine of the documents feature (same shape: `chargerMoteurPdf()`
// then `createPdf(doc).getBase64()`), removed once that engine is part of the build.
interface DocumentConstruit {
  getBase64(): Promise<string>;
}
export interface MoteurPdf {
  createPdf(doc: Record<string, unknown>): DocumentConstruit;
}

let moteur: Promise<MoteurPdf> | undefined;

export function chargerMoteurPdf(): Promise<MoteurPdf> {
  moteur ??= (async () => {
    const [{ default: pdfMake }, { default: vfs }] = await Promise.all([import('pdfmake/build/pdfmake'), import('pdfmake/build/vfs_fonts')]);
    const builder = pdfMake as unknown as MoteurPdf & { addVirtualFileSystem(v: unknown): void };
    builder.addVirtualFileSystem(vfs);
    return builder;
  })().catch((e: unknown) => {
    moteur = undefined;
    throw e;
  });
  return moteur;
}
