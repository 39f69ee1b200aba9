// Hexadecimal text <-> bytes, strict in what it reads: a salt that is not plain hex pairs
// must be refused, never silently turned into zero bytes.

const CHIFFRES = '0123456789abcdef';

/** Lower-case hexadecimal, two characters per byte, no separators. */
export function enHex(octets: Uint8Array): string {
  let texte = '';
  for (const o of octets) texte += CHIFFRES[o >> 4]! + CHIFFRES[o & 15]!;
  return texte;
}

const HEX_PAIRES = /^(?:[0-9a-fA-F]{2})*$/;

/** The bytes read two hexadecimal characters at a time; null when the text is not whole hex pairs. */
export function depuisHex(texte: string): Uint8Array | null {
  if (typeof texte !== 'string' || !HEX_PAIRES.test(texte)) return null;
  const octets = new Uint8Array(texte.length / 2);
  for (let i = 0; i < octets.length; i++) octets[i] = parseInt(texte.slice(2 * i, 2 * i + 2), 16);
  return octets;
}
