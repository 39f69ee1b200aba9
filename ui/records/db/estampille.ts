// The metadata a record write stamps, as a pure function of the record it starts from and the
// incoming one: the one stamping of versions and operation ids, on the main device (every write,
// and the collaborators' changes it takes in) and on a collaborator device (the change it sends).
import { genererUuid } from '../crypto/aleatoire';
import type { FicheModule, FichePartielle } from './types';

/** A stored version read defensively: anything but a non-negative number counts as 0. */
export function versionStockee(v: unknown): number {
  const n = typeof v === 'number' ? v : Number.NaN;
  return Number.isFinite(n) && n >= 0 ? Math.floor(n) : 0;
}

/** A caller-supplied identifier as text, or a fresh UUID when absent or empty. */
export function identifiantOuNouveau(v: unknown, uuid: () => string = genererUuid): string {
  const texte = v === undefined || v === null ? '' : String(v);
  return texte === '' ? uuid() : texte;
}

/**
 * The record a write stores: the record it starts from (if any) overlaid with the incoming
 * fields, then the metadata of this write. The id and operation id are the incoming ones, or
 * fresh UUIDs; the version rises by one from the starting one (1 for a new record); `cree_le`
 * stays the starting one; the caller's own version, dates and practice flag are ignored.
 *
 * `depart` is the stored record on the main device; on a collaborator device, the version its
 * edit started from (its `version_enregistrement` and `cree_le`), or undefined for a new record.
 */
export function estampillerFiche(
  depart: Record<string, unknown> | undefined,
  entrante: FichePartielle,
  maintenant: string,
  formation: boolean,
  uuid: () => string = genererUuid,
): FicheModule {
  const version = depart ? versionStockee(depart.version_enregistrement) + 1 : 1;
  const creeLe = depart && typeof depart.cree_le === 'string' && depart.cree_le !== '' ? depart.cree_le : maintenant;
  return {
    est_exemple: false,
    ...depart,
    ...entrante,
    id: identifiantOuNouveau(entrante.id, uuid),
    op_uuid: identifiantOuNouveau(entrante.op_uuid, uuid),
    version_enregistrement: version,
    cree_le: creeLe,
    modifie_le: maintenant,
    est_formation: formation,
  };
}
