// The backup file: its envelope (fields and their order are a file format), the file name, the
// serialisation and a strict reading of an envelope that came from a file.

export const VERSION_ENVELOPPE = 1;
export const ALGORITHME = 'AES-256-GCM';
export const KDF = 'PBKDF2-SHA-256';
/** The format's iteration count, used when a file gives none (or 0). */
export const ITERATIONS_SAUVEGARDE = 600_000;
/**
 * Iteration counts accepted from a file. A crafted count (10^9) would freeze the program for
 * minutes; a very low one is the file maker's own weakness, but nothing this program writes.
 */
export const ITERATIONS_MIN = 100_000;
export const ITERATIONS_MAX = 2_000_000;
export const OCTETS_SEL = 16;
export const OCTETS_IV = 12;
/** AES-GCM appends a 16-byte authentication tag to the ciphertext. */
export const OCTETS_TAG = 16;

export interface EnveloppeSauvegarde {
  version: number;
  algorithme: string;
  kdf: string;
  iterations: number;
  sel: number[];
  iv: number[];
  donnees: number[];
}

/** An envelope read from a file, with its byte arrays checked and converted. */
export interface EnveloppeLue {
  iterations: number;
  sel: Uint8Array;
  iv: Uint8Array;
  donnees: Uint8Array;
}

export class ErreurEnveloppe extends Error {
  override name = 'ErreurEnveloppe';
}

/** "yqz-sauvegarde-" + the time in milliseconds + ".quorix.json". */
export function nomFichierSauvegarde(maintenantMs: number = Date.now()): string {
  return `yqz-sauvegarde-${maintenantMs}.quorix.json`;
}

/** The envelope in the format's field order. */
export function construireEnveloppe(iterations: number, sel: Uint8Array, iv: Uint8Array, donnees: Uint8Array): EnveloppeSauvegarde {
  return {
    version: VERSION_ENVELOPPE,
    algorithme: ALGORITHME,
    kdf: KDF,
    iterations,
    sel: Array.from(sel),
    iv: Array.from(iv),
    donnees: Array.from(donnees),
  };
}

/** A byte array written as JSON.stringify(…, null, 2) writes it at depth 1: one byte per line. */
function tableauIndente(octets: readonly number[]): string {
  if (octets.length === 0) return '[]';
  return '[\n    ' + octets.join(',\n    ') + '\n  ]';
}

/**
 * The file text: exactly what JSON.stringify(enveloppe, null, 2) gives, built directly because
 * the generic serialiser is several times slower on arrays of millions of bytes.
 */
export function serialiserEnveloppe(e: EnveloppeSauvegarde): string {
  return (
    '{\n' +
    `  "version": ${JSON.stringify(e.version)},\n` +
    `  "algorithme": ${JSON.stringify(e.algorithme)},\n` +
    `  "kdf": ${JSON.stringify(e.kdf)},\n` +
    `  "iterations": ${JSON.stringify(e.iterations)},\n` +
    `  "sel": ${tableauIndente(e.sel)},\n` +
    `  "iv": ${tableauIndente(e.iv)},\n` +
    `  "donnees": ${tableauIndente(e.donnees)}\n` +
    '}'
  );
}

/** A list of numbers 0..255 as bytes; null when anything else is inside. */
function octetsDepuis(valeur: unknown): Uint8Array | null {
  if (!Array.isArray(valeur)) return null;
  const octets = new Uint8Array(valeur.length);
  for (let i = 0; i < valeur.length; i++) {
    const v: unknown = valeur[i];
    if (typeof v !== 'number' || !Number.isInteger(v) || v < 0 || v > 255) return null;
    octets[i] = v;
  }
  return octets;
}

/** The iteration count a file asks for: 600000 when missing or 0, else a bounded whole number. */
export function iterationsDepuis(valeur: unknown): number {
  if (valeur === undefined || valeur === null || valeur === 0) return ITERATIONS_SAUVEGARDE;
  if (typeof valeur !== 'number' || !Number.isInteger(valeur) || valeur < ITERATIONS_MIN || valeur > ITERATIONS_MAX) {
    throw new ErreurEnveloppe("Nombre d'itérations refusé.");
  }
  return valeur;
}

/**
 * Reads a parsed file as an envelope. `version`, `algorithme` and `kdf` are informative and
 * not checked; the salt, IV and data must be byte arrays of the right lengths.
 */
export function lireEnveloppe(valeur: unknown): EnveloppeLue {
  if (typeof valeur !== 'object' || valeur === null || Array.isArray(valeur)) throw new ErreurEnveloppe('Enveloppe absente.');
  const e = valeur as Record<string, unknown>;
  const iterations = iterationsDepuis(e.iterations);
  const sel = octetsDepuis(e.sel);
  const iv = octetsDepuis(e.iv);
  const donnees = octetsDepuis(e.donnees);
  if (!sel || sel.length !== OCTETS_SEL) throw new ErreurEnveloppe('Sel invalide.');
  if (!iv || iv.length !== OCTETS_IV) throw new ErreurEnveloppe('Vecteur d’initialisation invalide.');
  if (!donnees || donnees.length < OCTETS_TAG) throw new ErreurEnveloppe('Données chiffrées invalides.');
  return { iterations, sel, iv, donnees };
}
