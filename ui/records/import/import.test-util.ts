// Drives the import as the preview does, for tests and benchmarks: open the bytes, read the
// proposed sheet (or the one asked), build the preview against the records already there.
import { deflateSync, unzipSync } from 'fflate';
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

/** One part of a hand-made zip: its bytes, and the size its directory entry declares (its own by default). */
export interface PartieZip {
  nom: string;
  contenu: Uint8Array;
  declaree?: number;
}

/**
 * A zip written by hand, as a hostile producer would: each part deflated once, and `copies`
 * more directory entries (names of their own) pointing at the data of the part named `de`.
 */
export function zipFabrique(parties: readonly PartieZip[], copies: { de: string; nombre: number } = { de: '', nombre: 0 }): Uint8Array {
  const morceaux: Uint8Array[] = [];
  const centrales: Uint8Array[] = [];
  const positions = new Map<string, { position: number; compresse: number; declaree: number }>();
  let position = 0;
  const entete = (signature: number, longueur: number) => {
    const o = new Uint8Array(longueur);
    new DataView(o.buffer).setUint32(0, signature, true);
    return o;
  };
  const centrale = (nom: string, p: { position: number; compresse: number; declaree: number }) => {
    const n = new TextEncoder().encode(nom);
    const c = entete(0x02014b50, 46 + n.length);
    const d = new DataView(c.buffer);
    d.setUint16(10, 8, true);
    d.setUint32(20, p.compresse, true);
    d.setUint32(24, p.declaree, true);
    d.setUint16(28, n.length, true);
    d.setUint32(42, p.position, true);
    c.set(n, 46);
    centrales.push(c);
  };
  for (const partie of parties) {
    const n = new TextEncoder().encode(partie.nom);
    const donnees = deflateSync(partie.contenu);
    const declaree = partie.declaree ?? partie.contenu.length;
    const local = entete(0x04034b50, 30 + n.length);
    const v = new DataView(local.buffer);
    v.setUint16(8, 8, true);
    v.setUint32(18, donnees.length, true);
    v.setUint32(22, declaree, true);
    v.setUint16(26, n.length, true);
    local.set(n, 30);
    const p = { position, compresse: donnees.length, declaree };
    positions.set(partie.nom, p);
    morceaux.push(local, donnees);
    position += local.length + donnees.length;
    centrale(partie.nom, p);
  }
  const source = positions.get(copies.de);
  for (let i = 0; source && i < copies.nombre; i++) centrale(`xl/copie${i}.xml`, source);
  const tailleRepertoire = centrales.reduce((s, c) => s + c.length, 0);
  const fin = entete(0x06054b50, 22);
  const f = new DataView(fin.buffer);
  f.setUint16(8, Math.min(centrales.length, 0xffff), true);
  f.setUint16(10, Math.min(centrales.length, 0xffff), true);
  f.setUint32(12, tailleRepertoire, true);
  f.setUint32(16, position, true);
  const tout = [...morceaux, ...centrales, fin];
  const octets = new Uint8Array(tout.reduce((s, m) => s + m.length, 0));
  let i = 0;
  for (const m of tout) {
    octets.set(m, i);
    i += m.length;
  }
  return octets;
}

/** The parts of a workbook as an ordinary producer writes them, for a hand-made zip to change. */
export function partiesDe(classeur: Uint8Array): PartieZip[] {
  return Object.entries(unzipSync(classeur)).map(([nom, contenu]) => ({ nom, contenu }));
}
