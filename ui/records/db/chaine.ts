// Rules of the hash-chained journal, free of storage so they can be checked with plain tables.
import type { EntreeJournal } from './types';

/** `hash_precedent` of the first entry. */
export const EMPREINTE_INITIALE = '0'.repeat(64);

export interface ResultatVerification {
  intact: boolean;
  total: number;
  /** 0-based position, in journal order, of the first bad entry; only when not intact. */
  anomalieIndex?: number;
}

/** Stored values may have been tampered with: read any of them as text without throwing. */
export function texteDe(v: unknown): string {
  if (typeof v === 'string') return v;
  return v === undefined || v === null ? '' : String(v);
}

/** hash_precedent|horodatage|utilisateur|action|cible|details */
export function texteChaine(e: Partial<Record<keyof EntreeJournal, unknown>>): string {
  return [e.hash_precedent, e.horodatage, e.utilisateur, e.action, e.cible, e.details].map(texteDe).join('|');
}

const ISO_MS = /^\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}\.\d{3}Z$/;

/**
 * The instant of a new entry: now, or one millisecond after the last entry when now is not
 * later (same millisecond, or a clock set back), so journal order always equals append order.
 */
export function horodatageSuivant(dernier: unknown, maintenantMs: number): string {
  let ms = maintenantMs;
  if (typeof dernier === 'string' && ISO_MS.test(dernier)) {
    const precedent = Date.parse(dernier);
    if (Number.isFinite(precedent) && precedent >= ms) ms = precedent + 1;
  }
  return new Date(ms).toISOString();
}

function comparerTexte(a: string, b: string): number {
  return a < b ? -1 : a > b ? 1 : 0;
}

/** Journal order: by `horodatage` as text, then by `id`. */
export function comparerOrdreJournal(a: Partial<EntreeJournal>, b: Partial<EntreeJournal>): number {
  return comparerTexte(texteDe(a.horodatage), texteDe(b.horodatage)) || comparerTexte(texteDe(a.id), texteDe(b.id));
}

/**
 * Walks entries already in journal order; stops at the first one whose `hash_precedent` is not
 * the previous digest or whose `hash_courant` is not the digest of its chain text.
 */
export function verifierChaine(
  entrees: readonly Partial<EntreeJournal>[],
  empreinte: (texte: string) => string,
): ResultatVerification {
  let attendu = EMPREINTE_INITIALE;
  for (let i = 0; i < entrees.length; i++) {
    const e = entrees[i]!;
    if (texteDe(e.hash_precedent) !== attendu || empreinte(texteChaine(e)) !== texteDe(e.hash_courant)) {
      return { intact: false, total: entrees.length, anomalieIndex: i };
    }
    attendu = texteDe(e.hash_courant);
  }
  return { intact: true, total: entrees.length };
}
