// Certificate and diploma references. The printed prefix and the four clock digits are kept; a
// random suffix follows, so two learners' references (and their file names) never collide.
import { octetsAleatoires } from '../../records/crypto/aleatoire';

/** Crockford base 32: no I, L, O or U to misread on paper. */
const ALPHABET = '0123456789ABCDEFGHJKMNPQRSTVWXYZ';
/** 6 characters of 5 bits: about a billion values per module and clock digits. */
const LONGUEUR_ALEA = 6;

export function suffixeAleatoire(octets: Uint8Array = octetsAleatoires(LONGUEUR_ALEA)): string {
  return Array.from(octets.subarray(0, LONGUEUR_ALEA), (o) => ALPHABET[o & 31]).join('');
}

const quatreChiffres = (ms: number): string => String(Math.trunc(ms)).slice(-4).padStart(4, '0');

/** "CERT-YQZ-MODULE1-9052-7K3QXA". */
export function referenceCertificat(moduleId: string, maintenantMs: number = Date.now(), alea: string = suffixeAleatoire()): string {
  return `CERT-YQZ-${moduleId.toUpperCase()}-${quatreChiffres(maintenantMs)}-${alea}`;
}

/** "DIPL-YQZ-4417-M2V9RC". */
export function referenceDiplome(maintenantMs: number = Date.now(), alea: string = suffixeAleatoire()): string {
  return `DIPL-YQZ-${quatreChiffres(maintenantMs)}-${alea}`;
}
