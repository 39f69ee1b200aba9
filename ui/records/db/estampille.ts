// The metadata a record write stamps, as a pure function of the stored and incoming records.
import type { FicheModule, FichePartielle } from './types';

/** A stored version read defensively: anything but a non-negative number counts as 0. */
export function versionStockee(v: unknown): number {
  const n = typeof v === 'number' ? v : Number.NaN;
  return Number.isFinite(n) && n >= 0 ? Math.floor(n) : 0;
}

/**
 * The record an ordinary write stores: the stored record (if any) overlaid with the incoming
 * fields, then the metadata of this write. The version rises by one from the stored one (1 for
 * a new record), `cree_le` stays the stored one, and the caller's own metadata is ignored.
 */
export function estampillerFiche(
  stockee: Record<string, unknown> | undefined,
  entrante: FichePartielle,
  id: string,
  op: string,
  maintenant: string,
  formation: boolean,
): FicheModule {
  const version = stockee ? versionStockee(stockee.version_enregistrement) + 1 : 1;
  const creeLe = stockee && typeof stockee.cree_le === 'string' && stockee.cree_le !== '' ? stockee.cree_le : maintenant;
  return {
    est_exemple: false,
    ...stockee,
    ...entrante,
    id,
    op_uuid: op,
    version_enregistrement: version,
    cree_le: creeLe,
    modifie_le: maintenant,
    est_formation: formation,
  };
}
