// SHA-256 digests of text for the audit journal.
import { sha256Hex } from '../crypto/sha256';

/** SHA-256 of the UTF-8 encoding of `texte`, 64 lower-case hexadecimal characters. */
export function empreinteSha256(texte: string): Promise<string> {
  return sha256Hex(String(texte));
}
