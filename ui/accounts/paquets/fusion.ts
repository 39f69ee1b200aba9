// The merge rules of a package import, free of storage: which local records the incoming
// deletions remove, and per table which records to add, to replace, or to show as conflicts.
import { cleTombstone, fusionnerTombstones, type FicheModule, type Tombstone } from '../../records/db';
import type { ConflitSync } from '../conflits/types';
import { instantDe, memeContenu, versionDe } from './comparaison';

export interface ResultatFusion {
  ajoutes: FicheModule[];
  remplaces: FicheModule[];
  conflits: ConflitSync[];
}

/**
 * Merges the incoming records of `table` into the local ones: unknown id → added (unless a
 * local tombstone is later than the record's last change: deleted records do not come back);
 * higher version → replaced; same version with different content → conflict; else ignored.
 */
export function fusionnerTable(
  locales: readonly FicheModule[],
  entrantes: readonly FicheModule[],
  table: string,
  tombstones: readonly Tombstone[] = [],
): ResultatFusion {
  const parId = new Map<string, FicheModule>();
  for (const f of locales) parId.set(f.id, f);
  const supprimeLe = new Map<string, number>();
  for (const t of tombstones) if (t.table === table) supprimeLe.set(t.id, instantDe(t.deleted_at));
  const resultat: ResultatFusion = { ajoutes: [], remplaces: [], conflits: [] };
  for (const entrante of entrantes) {
    const locale = parId.get(entrante.id);
    if (!locale) {
      const suppression = supprimeLe.get(entrante.id);
      if (suppression === undefined || instantDe(entrante.modifie_le) >= suppression) resultat.ajoutes.push(entrante);
      continue;
    }
    const vl = versionDe(locale);
    const ve = versionDe(entrante);
    if (ve > vl) resultat.remplaces.push(entrante);
    else if (ve === vl && !memeContenu(locale, entrante)) {
      resultat.conflits.push({ table, id: entrante.id, local: locale, distant: entrante, source: 'paquet' });
    }
  }
  return resultat;
}

export interface PlanTombstones {
  /** Local records the deletions remove, as table and id. */
  supprimees: Pick<Tombstone, 'table' | 'id'>[];
  /** The incoming deletions kept (not older than the local record they name). */
  acceptees: Tombstone[];
  /** The local list once the accepted deletions are merged in. */
  liste: Tombstone[];
}

/**
 * Applies incoming deletions to the local records (looked up by table and id): a deletion older
 * than the local record's last change does not remove it and is not kept; the others remove the
 * record when there is one and join the local list (same pair replaced in place, last 2000 kept).
 */
export function planifierTombstones(
  entrantes: readonly Tombstone[],
  trouverLocale: (table: string, id: string) => FicheModule | undefined,
  listeLocale: readonly Tombstone[],
): PlanTombstones {
  const supprimees: Pick<Tombstone, 'table' | 'id'>[] = [];
  const acceptees: Tombstone[] = [];
  const dejaSupprimees = new Set<string>();
  for (const t of entrantes) {
    const locale = trouverLocale(t.table, t.id);
    if (locale && instantDe(locale.modifie_le) > instantDe(t.deleted_at)) continue;
    acceptees.push(t);
    const cle = cleTombstone(t);
    if (locale && !dejaSupprimees.has(cle)) {
      dejaSupprimees.add(cle);
      supprimees.push({ table: t.table, id: t.id });
    }
  }
  return { supprimees, acceptees, liste: acceptees.length > 0 ? fusionnerTombstones(listeLocale, acceptees) : [...listeLocale] };
}
