// Comparing two versions of a record: by content, keys in a fixed order, so equal records whose
// keys come in another order (after a trip through the LAN server, for instance) are equal; and
// by version number and instant, read defensively.
import { CLES_META_FICHE } from './schema';

/** JSON text with the keys of every object sorted. */
export function texteCanonique(valeur: unknown): string {
  if (Array.isArray(valeur)) return '[' + valeur.map((v) => texteCanonique(v === undefined ? null : v)).join(',') + ']';
  if (typeof valeur === 'object' && valeur !== null) {
    const cles = Object.keys(valeur).sort();
    const parties: string[] = [];
    for (const cle of cles) {
      const v = (valeur as Record<string, unknown>)[cle];
      if (v === undefined || typeof v === 'function') continue;
      parties.push(JSON.stringify(cle) + ':' + texteCanonique(v));
    }
    return '{' + parties.join(',') + '}';
  }
  return JSON.stringify(valeur) ?? 'null';
}

/**
 * Same business content: every field but the seven metadata keys (identity, operation, dates,
 * version, sample and practice flags). Two versions equal here hold the same data for the user.
 */
export function memeContenuMetier(a: Record<string, unknown>, b: Record<string, unknown>): boolean {
  const metier = (f: Record<string, unknown>) => {
    const copie = { ...f };
    for (const cle of CLES_META_FICHE) delete copie[cle];
    return texteCanonique(copie);
  };
  return metier(a) === metier(b);
}

/** A record's version for comparisons: a whole number, 1 when absent or unreadable. */
export function versionDe(f: Record<string, unknown>): number {
  const v = f.version_enregistrement;
  return typeof v === 'number' && Number.isFinite(v) && v >= 0 ? Math.floor(v) : 1;
}

/** An ISO instant in milliseconds; unreadable ones come first in time. */
export function instantDe(v: unknown): number {
  const ms = typeof v === 'string' ? Date.parse(v) : Number.NaN;
  return Number.isFinite(ms) ? ms : Number.NEGATIVE_INFINITY;
}
