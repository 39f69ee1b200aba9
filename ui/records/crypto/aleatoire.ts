// Secure random values. `crypto.getRandomValues` exists in every context the interface runs in;
// `crypto.randomUUID` only in secure ones (not on a collaborator's phone over plain http).
import { enHex } from './hex';

/** getRandomValues refuses more than this many bytes per call. */
const MAX_OCTETS_PAR_TIRAGE = 65536;
const OCTETS_SEL_DEFAUT = 16;

export function octetsAleatoires(nombre: number): Uint8Array {
  const octets = new Uint8Array(nombre);
  for (let debut = 0; debut < nombre; debut += MAX_OCTETS_PAR_TIRAGE) {
    crypto.getRandomValues(octets.subarray(debut, Math.min(nombre, debut + MAX_OCTETS_PAR_TIRAGE)));
  }
  return octets;
}

/** A salt of `nombre` secure random bytes (16 unless told) as lower-case hexadecimal. */
export function genererSelHex(nombre: number = OCTETS_SEL_DEFAUT): string {
  const n = Number.isSafeInteger(nombre) && nombre >= 0 ? nombre : OCTETS_SEL_DEFAUT;
  return enHex(octetsAleatoires(n));
}

/** A random version-4 UUID in its 36-character lower-case form. */
export function genererUuid(): string {
  if (typeof crypto.randomUUID === 'function') return crypto.randomUUID();
  return uuidDepuisOctets(octetsAleatoires(16));
}

/** Formats 16 random bytes as a version-4, RFC 4122 variant UUID. */
export function uuidDepuisOctets(octets: Uint8Array): string {
  const b = Uint8Array.from(octets.subarray(0, 16));
  b[6] = (b[6]! & 0x0f) | 0x40;
  b[8] = (b[8]! & 0x3f) | 0x80;
  const h = enHex(b);
  return `${h.slice(0, 8)}-${h.slice(8, 12)}-${h.slice(12, 16)}-${h.slice(16, 20)}-${h.slice(20)}`;
}
