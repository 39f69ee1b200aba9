// Encryption of a backup's plaintext with a passphrase: PBKDF2-HMAC-SHA-256 derives an
// AES-256-GCM key (WebCrypto; backups are made on the main device, a secure context).
import { octetsAleatoires } from '../../records/crypto';
import {
  construireEnveloppe,
  ErreurEnveloppe,
  ITERATIONS_SAUVEGARDE,
  lireEnveloppe,
  OCTETS_IV,
  OCTETS_SEL,
  type EnveloppeSauvegarde,
} from './enveloppe';
import { ERREUR_PHRASE_COURTE_CHIFFREMENT, ERREUR_WEBCRYPTO } from './textes';

/** Shortest passphrase accepted. */
export const LONGUEUR_MIN_PHRASE = 6;

export class ErreurChiffrement extends Error {
  override name = 'ErreurChiffrement';
}

function subtle(): SubtleCrypto {
  const s = globalThis.crypto?.subtle;
  if (!s) throw new ErreurChiffrement(ERREUR_WEBCRYPTO);
  return s;
}

async function deriverCle(phrase: string, sel: Uint8Array, iterations: number): Promise<CryptoKey> {
  const s = subtle();
  const base = await s.importKey('raw', new TextEncoder().encode(phrase), 'PBKDF2', false, ['deriveKey']);
  return s.deriveKey(
    { name: 'PBKDF2', hash: 'SHA-256', salt: sel as BufferSource, iterations },
    base,
    { name: 'AES-GCM', length: 256 },
    false,
    ['encrypt', 'decrypt'],
  );
}

/** Encrypts the plaintext object's compact JSON text; a fresh salt and IV each time. */
export async function chiffrerSauvegarde(
  contenu: unknown,
  phrase: string,
  iterations: number = ITERATIONS_SAUVEGARDE,
): Promise<EnveloppeSauvegarde> {
  if (typeof phrase !== 'string' || phrase.length < LONGUEUR_MIN_PHRASE) {
    throw new ErreurChiffrement(ERREUR_PHRASE_COURTE_CHIFFREMENT);
  }
  if (!Number.isSafeInteger(iterations) || iterations < 1) throw new ErreurChiffrement("Nombre d'itérations invalide.");
  const sel = octetsAleatoires(OCTETS_SEL);
  const iv = octetsAleatoires(OCTETS_IV);
  const cle = await deriverCle(phrase, sel, iterations);
  const clair = new TextEncoder().encode(JSON.stringify(contenu));
  const chiffre = await subtle().encrypt({ name: 'AES-GCM', iv: iv as BufferSource }, cle, clair as BufferSource);
  return construireEnveloppe(iterations, sel, iv, new Uint8Array(chiffre));
}

/**
 * The plaintext object of an envelope. Rejects a malformed envelope (ErreurEnveloppe) and a
 * wrong passphrase or altered data (the GCM tag does not match) alike.
 */
export async function dechiffrerSauvegarde(enveloppe: unknown, phrase: string): Promise<unknown> {
  const e = lireEnveloppe(enveloppe);
  const cle = await deriverCle(String(phrase ?? ''), e.sel, e.iterations);
  let clair: ArrayBuffer;
  try {
    clair = await subtle().decrypt({ name: 'AES-GCM', iv: e.iv as BufferSource }, cle, e.donnees as BufferSource);
  } catch {
    throw new ErreurEnveloppe('Authentification AES-GCM refusée.');
  }
  // fatal: bytes that are not UTF-8 mean a damaged file, not text with replacement marks
  const texte = new TextDecoder('utf-8', { fatal: true }).decode(clair);
  return JSON.parse(texte) as unknown;
}
