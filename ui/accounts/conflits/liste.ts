// The list of waiting conflicts as plain data: what identifies one, how a stored or handed-in
// list is read, how new ones join it. Several conflicts of one record stay side by side: each
// holds another version (a collaborator's edit may be the only copy of it).
import { estObjet } from '../../base/lecteurs';
import type { ConflitSync } from './types';

/** `meta` key of the waiting conflicts (both devices; kept until a person settles them). */
export const CLE_CONFLITS = 'conflits_sync';

const op = (f: Record<string, unknown>): string => (typeof f.op_uuid === 'string' ? f.op_uuid : '');

/** One conflict per pair of versions: source, record, both sides' operations and the deleted side. */
export function cleConflit(c: Pick<ConflitSync, 'source' | 'table' | 'id' | 'local' | 'distant' | 'suppression'>): string {
  return [c.source, c.table, c.id, op(c.local), op(c.distant), c.suppression ?? ''].join('|');
}

/** A conflict read back or handed in; null when it is not one. */
export function lireConflit(v: unknown): ConflitSync | null {
  if (!estObjet(v)) return null;
  const { source, table, id, local, distant, suppression } = v;
  if ((source !== 'wifi' && source !== 'paquet' && source !== 'saisie') || typeof table !== 'string' || typeof id !== 'string' || id === '') return null;
  if (!estObjet(local) || !estObjet(distant)) return null;
  const c: ConflitSync = { table, id, local, distant, source };
  if (suppression === 'local' || suppression === 'distant') c.suppression = suppression;
  return c;
}

/** A stored or handed-in list read as far as it is valid: malformed items are dropped. */
export function normaliserConflits(valeur: unknown): ConflitSync[] {
  if (!Array.isArray(valeur)) return [];
  return valeur.map(lireConflit).filter((c): c is ConflitSync => c !== null);
}

/** `ajouts` laid over `liste`: the same conflict is refreshed in place, a new one goes last. */
export function fusionnerConflits(liste: readonly ConflitSync[], ajouts: readonly ConflitSync[]): ConflitSync[] {
  const parCle = new Map<string, ConflitSync>();
  for (const c of liste) parCle.set(cleConflit(c), c);
  for (const c of ajouts) parCle.set(cleConflit(c), c);
  return [...parCle.values()];
}

/** The list without one conflict. */
export function sansConflit(liste: readonly ConflitSync[], c: ConflitSync): ConflitSync[] {
  const cle = cleConflit(c);
  return liste.filter((x) => cleConflit(x) !== cle);
}

/**
 * After a record changed here (a conflict about it was settled), the other conflicts of that
 * record compare against what is stored now: its current version, or its deletion. For the
 * device whose database holds the records (the main device, or any device for packages).
 */
export function avecLocaleActuelle(
  liste: readonly ConflitSync[],
  table: string,
  id: string,
  actuelle: Record<string, unknown> | undefined,
): ConflitSync[] {
  return liste.map((c): ConflitSync => {
    if (c.table !== table || c.id !== id) return c;
    if (actuelle) {
      const { suppression, ...reste } = c;
      return suppression === 'distant' ? { ...reste, local: actuelle, suppression } : { ...reste, local: actuelle };
    }
    // Deleted here: against a deletion over there nothing is left to choose, so it stays as it was.
    return c.suppression === 'distant' ? c : { ...c, local: { id }, suppression: 'local' };
  });
}
