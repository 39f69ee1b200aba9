// Credential hash: PBKDF2-HMAC-SHA-256 of a PIN or password with the account's salt.
// WebCrypto in a secure context (the desktop window); elsewhere (a collaborator's browser over
// plain http) @noble/hashes in a Web Worker, or on the page's thread if no worker can start.
// Both paths give the same bytes.
import { sha256 } from '@noble/hashes/sha2.js';
import { depuisHex, enHex } from './hex';
import { ITERATIONS_PBKDF2, OCTETS_EMPREINTE, type DemandePbkdf2, type ReponsePbkdf2 } from './pbkdf2-commun';

export { ITERATIONS_PBKDF2 } from './pbkdf2-commun';

export class ErreurHachage extends Error {
  override name = 'ErreurHachage';
}

const encodeur = new TextEncoder();

function demande(secret: string, selHex: string, iterations: number): DemandePbkdf2 {
  const sel = depuisHex(selHex);
  if (!sel) throw new ErreurHachage('Sel invalide : texte hexadécimal attendu.');
  if (!Number.isSafeInteger(iterations) || iterations < 1) throw new ErreurHachage("Nombre d'itérations invalide.");
  return { secret: String(secret), sel, iterations };
}

async function parWebCrypto(subtle: SubtleCrypto, d: DemandePbkdf2): Promise<string> {
  const cle = await subtle.importKey('raw', encodeur.encode(d.secret), 'PBKDF2', false, ['deriveBits']);
  const bits = await subtle.deriveBits(
    { name: 'PBKDF2', hash: 'SHA-256', salt: d.sel as BufferSource, iterations: d.iterations },
    cle,
    OCTETS_EMPREINTE * 8,
  );
  return enHex(new Uint8Array(bits));
}

/**
 * On the page's thread; the library yields now and then but timers still stall. Loaded only here:
 * the desktop window never needs it.
 */
async function surLePage(d: DemandePbkdf2): Promise<string> {
  const { pbkdf2Async } = await import('@noble/hashes/pbkdf2.js');
  return enHex(await pbkdf2Async(sha256, d.secret, d.sel, { c: d.iterations, dkLen: OCTETS_EMPREINTE }));
}

/** In a dedicated worker; undefined when no worker could run it (then the caller hashes itself). */
function dansUnWorker(d: DemandePbkdf2): Promise<string | undefined> {
  if (typeof Worker === 'undefined') return Promise.resolve(undefined);
  return new Promise((resoudre, rejeter) => {
    let worker: Worker;
    try {
      worker = new Worker(new URL('./pbkdf2.worker.ts', import.meta.url), { type: 'module' });
    } catch {
      resoudre(undefined);
      return;
    }
    worker.onmessage = (e: MessageEvent<ReponsePbkdf2>) => {
      worker.terminate();
      if (e.data.ok) resoudre(e.data.hex);
      else rejeter(new ErreurHachage(e.data.message));
    };
    // A worker that fails to load (blocked script, missing file) reports here.
    worker.onerror = (e) => {
      e.preventDefault();
      worker.terminate();
      resoudre(undefined);
    };
    worker.postMessage(d);
  });
}

/** The WebCrypto path alone (rejects where WebCrypto is missing). */
export async function hacherSecretWebCrypto(secret: string, selHex: string, iterations = ITERATIONS_PBKDF2): Promise<string> {
  const subtle = globalThis.crypto?.subtle;
  if (!subtle) throw new ErreurHachage('WebCrypto indisponible dans ce contexte.');
  return parWebCrypto(subtle, demande(secret, selHex, iterations));
}

/** The library path alone, as a collaborator's browser runs it. */
export async function hacherSecretRepli(secret: string, selHex: string, iterations = ITERATIONS_PBKDF2): Promise<string> {
  const d = demande(secret, selHex, iterations);
  return (await dansUnWorker(d)) ?? surLePage(d);
}

/**
 * The 64-character credential hash of `secret` with the salt `selHex`.
 * Rejects with ErreurHachage when the salt is not hexadecimal or the count not a positive integer.
 */
export async function hacherSecret(secret: string, selHex: string, iterations = ITERATIONS_PBKDF2): Promise<string> {
  const d = demande(secret, selHex, iterations);
  const subtle = globalThis.crypto?.subtle;
  if (subtle) {
    try {
      return await parWebCrypto(subtle, d);
    } catch {
      // Some engines refuse edge inputs (an empty secret); the library gives the same bytes.
    }
  }
  return (await dansUnWorker(d)) ?? surLePage(d);
}
