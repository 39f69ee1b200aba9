// An organisation identity that came from a file, reduced to values the program can use safely:
// known fields with their types, images only as the PNG or JPEG data URLs the identity itself
// accepts (never SVG or any other document that a viewer could run), other keys only as plain values.

import { estImageValide } from '../../records/structure/structure';

const TEXTES = [
  'nomOrganisme',
  'paysCode',
  'devise',
  'mentionsDroite',
  'villeSignature',
  'signataireTitre',
  'signataireNom',
  'signataireFonction',
] as const;
const BOOLEENS = ['afficherLogo', 'apposerSignature', 'apposerCachet'] as const;
/** Keys holding images; any other key ending like these is treated as an image too. */
const SUFFIXE_IMAGE = 'DataUrl';

/**
 * The identity's keys that pass; a key whose value does not is left out, so the default of
 * that key applies when the identity is read. Not an object: undefined.
 */
export function normaliserStructure(valeur: unknown): Record<string, unknown> | undefined {
  if (typeof valeur !== 'object' || valeur === null || Array.isArray(valeur)) return undefined;
  const source = valeur as Record<string, unknown>;
  const sortie: Record<string, unknown> = {};
  for (const [cle, v] of Object.entries(source)) {
    if ((TEXTES as readonly string[]).includes(cle)) {
      if (typeof v === 'string') sortie[cle] = v;
    } else if ((BOOLEENS as readonly string[]).includes(cle)) {
      if (typeof v === 'boolean') sortie[cle] = v;
    } else if (cle === 'niveaux') {
      if (Array.isArray(v)) sortie[cle] = v.filter((n): n is string => typeof n === 'string');
    } else if (cle.endsWith(SUFFIXE_IMAGE)) {
      if (estImageValide(v)) sortie[cle] = v;
    } else if (cle !== '__proto__' && (typeof v === 'string' || typeof v === 'boolean' || (typeof v === 'number' && Number.isFinite(v)))) {
      sortie[cle] = v;
    }
  }
  return sortie;
}
