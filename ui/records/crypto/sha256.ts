// SHA-256 of text. The synchronous form (@noble/hashes) is what the journal uses inside an
// IndexedDB transaction: awaiting WebCrypto there would let the transaction commit early.
import { sha256 } from '@noble/hashes/sha2.js';
import { enHex } from './hex';

const encodeur = new TextEncoder();

/** SHA-256 of the UTF-8 bytes of `texte`, as 64 lower-case hexadecimal characters. */
export function sha256HexSync(texte: string): string {
  return enHex(sha256(encodeur.encode(texte)));
}

/** The same digest, through WebCrypto when the context has it. */
export async function sha256Hex(texte: string): Promise<string> {
  const subtle = globalThis.crypto?.subtle;
  if (subtle) {
    try {
      return enHex(new Uint8Array(await subtle.digest('SHA-256', encodeur.encode(texte))));
    } catch {
      // fall through to the library: same digest
    }
  }
  return sha256HexSync(texte);
}
