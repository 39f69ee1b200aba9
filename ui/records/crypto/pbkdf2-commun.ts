// Parameters of the credential hash, shared by the page and the hashing worker.

/** Fixed by the credential scheme: stored hashes stay comparable only if it never changes. */
export const ITERATIONS_PBKDF2 = 600_000;
/** 256 bits of output. */
export const OCTETS_EMPREINTE = 32;

export interface DemandePbkdf2 {
  secret: string;
  sel: Uint8Array;
  iterations: number;
}

export type ReponsePbkdf2 = { ok: true; hex: string } | { ok: false; message: string };
