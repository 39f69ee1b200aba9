// Which encoding a CSV file was saved in. Files written by this program, and by most tools, are
// UTF-8 (with or without a byte order mark); Excel's "Texte Unicode" is UTF-16 with a byte order
// mark; French Excel on Windows saves "CSV (séparateur : point-virgule)" in Windows-1252, where
// "é" is the single byte E9 that UTF-8 rejects; old Macs saved Mac Roman, where "é" is 8E. The
// two 8-bit encodings are told apart by what their accents become: French text read in the
// wrong one shows letters no French text has ("Ž" for é, or "È" inside a lower-case word). When
// the bytes do not say which, the reader says so rather than claiming the accents are kept.
import { ErreurCsv } from './lecture';

export type EncodageCsv = 'utf-8' | 'utf-16le' | 'utf-16be' | 'windows-1252' | 'mac-roman';

export interface TexteDecode {
  texte: string;
  encodage: EncodageCsv;
  /** False when the bytes fit Windows-1252 and Mac Roman alike: the accents may be wrong. */
  certain: boolean;
}

const aBomUtf8 = (o: Uint8Array) => o[0] === 0xef && o[1] === 0xbb && o[2] === 0xbf;

/**
 * The file's text and the encoding it was read in. Throws ErreurCsv for bytes that no text
 * encoding explains (binary data with NUL bytes, broken UTF-8 after a UTF-8 byte order mark).
 */
export function decoderCsv(octets: Uint8Array): TexteDecode {
  if (octets[0] === 0xff && octets[1] === 0xfe) return { texte: decoder('utf-16le', octets), encodage: 'utf-16le', certain: true };
  if (octets[0] === 0xfe && octets[1] === 0xff) return { texte: decoder('utf-16be', octets), encodage: 'utf-16be', certain: true };
  try {
    return { texte: new TextDecoder('utf-8', { fatal: true }).decode(octets), encodage: 'utf-8', certain: true };
  } catch {
    // A byte order mark says UTF-8: broken UTF-8 after it is damage, not another encoding.
    if (aBomUtf8(octets)) throw new ErreurCsv('UTF-8 invalide après la marque d’ordre des octets.');
    if (octets.includes(0)) throw new ErreurCsv('Ni UTF-8 ni texte 8 bits.');
    return huitBits(octets);
  }
}

function decoder(encodage: 'utf-16le' | 'utf-16be', octets: Uint8Array): string {
  try {
    return new TextDecoder(encodage, { fatal: true }).decode(octets);
  } catch {
    throw new ErreurCsv('UTF-16 invalide.');
  }
}

/** Windows-1252 or Mac Roman, whichever reads as French text; Windows-1252, uncertain, when both or neither do. */
function huitBits(octets: Uint8Array): TexteDecode {
  const windows = decoderWindows1252(octets);
  const mac = decoderMacRoman(octets);
  const [iw, im] = [invraisemblables(windows), invraisemblables(mac)];
  if (im < iw && iw >= 2 * im + 1) return { texte: mac, encodage: 'mac-roman', certain: true };
  return { texte: windows, encodage: 'windows-1252', certain: iw === 0 && im > 0 };
}

const MINUSCULES = 'àâäçéèêëîïôöùûüÿœæáíóúñ';
const MAJUSCULES = 'ÀÂÄÇÉÈÊËÎÏÔÖÙÛÜŸŒÆ';
const SIGNES = '’‘“”«»…–—€°\u00a0•';
const estMinuscule = (c: string | undefined) => c !== undefined && ((c >= 'a' && c <= 'z') || MINUSCULES.includes(c));

/** Characters from high bytes that French text would not hold there. */
function invraisemblables(texte: string): number {
  let n = 0;
  for (let i = 0; i < texte.length; i++) {
    const c = texte[i]!;
    if (c.charCodeAt(0) < 0x80 || MINUSCULES.includes(c) || SIGNES.includes(c)) continue;
    // A capital accent inside a lower-case word is a lower-case accent read in the wrong encoding.
    if (MAJUSCULES.includes(c) && !estMinuscule(texte[i - 1])) continue;
    n++;
  }
  return n;
}

function decoderTable(octets: Uint8Array, haut: string): string {
  const morceaux: string[] = [];
  const TAILLE = 8192;
  for (let debut = 0; debut < octets.length; debut += TAILLE) {
    const codes = Array.from(octets.subarray(debut, debut + TAILLE), (o) => (o >= 0x80 ? haut.charCodeAt(o - 0x80) : o));
    morceaux.push(String.fromCharCode(...codes));
  }
  return morceaux.join('');
}

// Windows-1252 is Latin-1 except for 80–9F, which hold typographic signs instead of control
// codes. Decoded by hand: some engines (Node among them) read the label as plain Latin-1 and
// would lose "€", "œ" and the curly apostrophe. The five unassigned bytes keep their code point.
const WINDOWS_1252_HAUT =
  '\u20ac\u0081\u201a\u0192\u201e\u2026\u2020\u2021\u02c6\u2030\u0160\u2039\u0152\u008d\u017d\u008f' +
  '\u0090\u2018\u2019\u201c\u201d\u2022\u2013\u2014\u02dc\u2122\u0161\u203a\u0153\u009d\u017e\u0178' +
  Array.from({ length: 96 }, (_, i) => String.fromCharCode(0xa0 + i)).join('');

const MAC_ROMAN_HAUT =
  'ÄÅÇÉÑÖÜáàâäãåçéèêëíìîïñóòôöõúùûü†°¢£§•¶ß®©™´¨≠ÆØ∞±≤≥¥µ∂∑∏π∫ªºΩæø¿¡¬√ƒ≈∆«»…\u00a0ÀÃÕŒœ–—“”‘’÷◊ÿŸ⁄€‹›ﬁﬂ‡·‚„‰ÂÊÁËÈÍÎÏÌÓÔ\uf8ffÒÚÛÙıˆ˜¯˘˙˚¸˝˛ˇ';

export const decoderWindows1252 = (octets: Uint8Array): string => decoderTable(octets, WINDOWS_1252_HAUT);
export const decoderMacRoman = (octets: Uint8Array): string => decoderTable(octets, MAC_ROMAN_HAUT);
