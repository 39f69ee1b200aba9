// The tombstone list: one marker per deleted (table, id), at most MAX_TOMBSTONES, in the order
// each pair first entered the list. Pure functions; the stored copy lives in `meta`.
import { MAX_TOMBSTONES } from './schema';
import type { Tombstone } from './types';

export function cleTombstone(t: Pick<Tombstone, 'table' | 'id'>): string {
  return t.table + '|' + t.id;
}

function estTombstone(v: unknown): v is Tombstone {
  if (typeof v !== 'object' || v === null) return false;
  const t = v as Record<string, unknown>;
  return typeof t.table === 'string' && typeof t.id === 'string';
}

/**
 * A stored value read as a tombstone list: anything but a list is empty, and list items that
 * are not markers with a text `table` and `id` are dropped (they would break every consumer).
 */
export function normaliserTombstones(valeur: unknown): Tombstone[] {
  if (!Array.isArray(valeur)) return [];
  return valeur.filter(estTombstone).map((t) => ({
    table: t.table,
    id: t.id,
    deleted_at: typeof t.deleted_at === 'string' ? t.deleted_at : '',
    deleted_by: typeof t.deleted_by === 'string' ? t.deleted_by : '',
  }));
}

/**
 * Merges `entrants` into `liste`: a pair already present is replaced in place, a new pair is
 * appended; then only the last MAX_TOMBSTONES remain. Returns a new list.
 */
export function fusionnerTombstones(liste: readonly Tombstone[], entrants: readonly Tombstone[]): Tombstone[] {
  const parCle = new Map<string, Tombstone>();
  for (const t of liste) parCle.set(cleTombstone(t), t);
  // Map keeps first-insertion order, and set() on an existing key keeps its position.
  for (const t of entrants) parCle.set(cleTombstone(t), t);
  const fusion = [...parCle.values()];
  return fusion.length > MAX_TOMBSTONES ? fusion.slice(fusion.length - MAX_TOMBSTONES) : fusion;
}
