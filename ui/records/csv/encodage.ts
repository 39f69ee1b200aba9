// Which encoding a CSV file was saved in. Files written by this program, and by most tools,
// are UTF-8; French Excel on Windows saves "CSV (séparateur : point-virgule)" in Windows-1252,
// where "é" is the single byte E9 that UTF-8 rejects. Valid UTF-8 (with or without a byte order
// mark) is always read as UTF-8; anything else that still looks like 8-bit text is read as
// Windows-1252, so such a file keeps its accents instead of being refused.
import { ErreurCsv } from './lecture';

export type EncodageCsv = 'utf-8' | 'windows-1252';

export interface TexteDecode {
  texte: string;
  encodage: EncodageCsv;
}

/** UTF-16 files start with one of these byte order marks; they are not 8-bit text. */
const estUtf16 = (o: Uint8Array) => o.length >= 2 && ((o[0] === 0xff && o[1] === 0xfe) || (o[0] === 0xfe && o[1] === 0xff));

const aBomUtf8 = (o: Uint8Array) => o[0] === 0xef && o[1] === 0xbb && o[2] === 0xbf;

/**
 * The file's text and the encoding it was read in. Throws ErreurCsv for bytes that are neither
 * UTF-8 nor 8-bit text (UTF-16, or binary data with NUL bytes), which no encoding guess can save.
 */
export function decoderCsv(octets: Uint8Array): TexteDecode {
  try {
    return { texte: new TextDecoder('utf-8', { fatal: true }).decode(octets), encodage: 'utf-8' };
  } catch {
    // A byte order mark says UTF-8: broken UTF-8 after it is damage, not another encoding.
    if (aBomUtf8(octets)) throw new ErreurCsv('UTF-8 invalide après la marque d’ordre des octets.');
    if (estUtf16(octets) || octets.includes(0)) throw new ErreurCsv("Ni UTF-8 ni texte Windows-1252.");
    return { texte: decoderWindows1252(octets), encodage: 'windows-1252' };
  }
}

// Windows-1252 is Latin-1 except for 80–9F, which hold typographic signs instead of control
// codes. Decoded by hand: some engines (Node among them) read the label as plain Latin-1 and
// would lose "€", "œ" and the curly apostrophe. The five unassigned bytes keep their code point.
const SIGNES_80_9F =
  '\u20ac\u0081\u201a\u0192\u201e\u2026\u2020\u2021\u02c6\u2030\u0160\u2039\u0152\u008d\u017d\u008f' +
  '\u0090\u2018\u2019\u201c\u201d\u2022\u2013\u2014\u02dc\u2122\u0161\u203a\u0153\u009d\u017e\u0178';

export function decoderWindows1252(octets: Uint8Array): string {
  const morceaux: string[] = [];
  const TAILLE = 8192;
  for (let debut = 0; debut < octets.length; debut += TAILLE) {
    const codes = Array.from(octets.subarray(debut, debut + TAILLE), (o) => (o >= 0x80 && o <= 0x9f ? SIGNES_80_9F.charCodeAt(o - 0x80) : o));
    morceaux.push(String.fromCharCode(...codes));
  }
  return morceaux.join('');
}
