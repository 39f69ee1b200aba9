// Drives the import as the preview does, for tests and benchmarks: open the bytes, read the
// proposed sheet (or the one asked), build the preview against the records already there.
import type { DefinitionModule } from '../catalogue/types';
import { construireApercu, indexerExistantes, type Apercu, type ReglagesApercu } from './apercu';
import { ouvrirFichierImport, type SourceImport } from './fichier';

export interface ApercuDeTest {
  source: SourceImport;
  feuille: number;
  apercu: Apercu | null;
}

export async function apercuDe(
  module: DefinitionModule,
  fichier: Uint8Array | Blob,
  nom = 'fichier.csv',
  options: { existantes?: readonly Record<string, unknown>[]; feuille?: number; reglages?: ReglagesApercu } = {},
): Promise<ApercuDeTest> {
  const source = await ouvrirFichierImport(fichier, nom);
  const feuille = options.feuille ?? source.feuilleParDefaut;
  const lignes = await source.lire(feuille);
  return { source, feuille, apercu: construireApercu(module, lignes, indexerExistantes(module, options.existantes ?? []), options.reglages) };
}

/** Bytes of a text in Windows-1252 (French Excel's CSV); every character must have a byte there. */
export function windows1252(texte: string): Uint8Array {
  const signes: Record<string, number> = { '€': 0x80, '’': 0x92, 'œ': 0x9c };
  return Uint8Array.from([...texte], (c) => signes[c] ?? c.charCodeAt(0));
}

/** Bytes of a text in Mac Roman, for the few French letters the tests use. */
export function macRoman(texte: string): Uint8Array {
  const table: Record<string, number> = { é: 0x8e, è: 0x8f, à: 0x88, ç: 0x8d, ê: 0x90, ô: 0x99, É: 0x83, '’': 0xd5 };
  return Uint8Array.from([...texte], (c) => table[c] ?? c.charCodeAt(0));
}

/** UTF-16 little endian with its byte order mark (Excel's "Texte Unicode"). */
export function utf16le(texte: string): Uint8Array {
  const o = new Uint8Array(2 + texte.length * 2);
  o[0] = 0xff;
  o[1] = 0xfe;
  for (let i = 0; i < texte.length; i++) {
    o[2 + 2 * i] = texte.charCodeAt(i) & 0xff;
    o[3 + 2 * i] = texte.charCodeAt(i) >> 8;
  }
  return o;
}
