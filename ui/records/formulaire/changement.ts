// One change of a module record as it travels between devices: made by the workspace on a
// collaborator device, sent to the LAN server (POST /api/wifi/mutate) or kept in the browser's
// offline queue, queued by the server, then pulled and applied by the main device. Its keys are
// the wire format's, on every leg.
import { genererUuid } from '../crypto/aleatoire';
import { estObjet, texte } from '../../base/lecteurs';

export type TypeChangement = 'upsert' | 'delete';

export interface Changement {
  /** The operation: the record's `op_uuid` for an upsert, a fresh one for a delete. */
  op_uuid: string;
  type: TypeChangement;
  table: string;
  /** "upsert": the whole record, stamped where it was made. */
  record?: Record<string, unknown>;
  /** "delete": the id of the record. */
  id?: string;
  /** The version the change was made from… */
  base_version?: number;
  /** …and that version's operation: exact where version numbers are not (each device numbers its own). */
  base_op_uuid?: string;
  /** When the change was made (ISO-8601 UTC). */
  cree_le: string;
  /** Pulled from the LAN server: the `identifiant` of the account that made it. */
  utilisateur?: string;
  /** In a browser's offline queue: the account that queued it (never sent). */
  compte_id?: string;
}

/** What the collaborator device's client answers for one change. */
export interface ReponseChangement {
  ok: boolean;
  message?: string;
  /** The main device's copy when it sent one, else the record sent. */
  record?: unknown;
  /** Kept on this device, to be sent when the main device can be reached. */
  horsLigne?: boolean;
  /** The main device holds another version: the conflict dialog settles it. */
  conflit?: boolean;
}

/** The write handler of a collaborator device (the workspace's `onMutationExterne`). */
export type EnvoiChangement = (changement: Changement) => Promise<ReponseChangement>;

/** The change that saves `record` (already stamped), made from `versionBase` when it is an edit. */
export function changementEcriture(table: string, record: Record<string, unknown>, versionBase: number | undefined, maintenant: Date): Changement {
  const c: Changement = { op_uuid: texte(record.op_uuid), type: 'upsert', table, record, cree_le: maintenant.toISOString() };
  if (versionBase !== undefined) c.base_version = versionBase;
  return c;
}

/** The change that deletes record `id` (the version it was made from is added by whoever shows it). */
export function changementSuppression(table: string, id: string, maintenant: Date, uuid: () => string = genererUuid): Changement {
  return { op_uuid: uuid(), type: 'delete', table, id, cree_le: maintenant.toISOString() };
}

const idTexte = (v: unknown): string | undefined => (typeof v === 'string' ? v : typeof v === 'number' && Number.isFinite(v) ? String(v) : undefined);

/** The record id a change touches ('' when it names none). */
export function idCible(c: Pick<Changement, 'type' | 'id' | 'record'>): string {
  return (c.type === 'delete' ? idTexte(c.id) : idTexte(c.record?.id)) ?? '';
}

/**
 * A change read back from storage or pulled from the LAN server, keeping only the keys it knows;
 * null when it is not one (no type "upsert" or "delete", no table). Whether it can be applied
 * (a module table, an id) is the reader's to check.
 */
export function lireChangement(v: unknown): Changement | null {
  if (!estObjet(v)) return null;
  const { type, table } = v;
  if ((type !== 'upsert' && type !== 'delete') || typeof table !== 'string') return null;
  const c: Changement = { op_uuid: idTexte(v.op_uuid) ?? '', type, table, cree_le: texte(v.cree_le) };
  if (estObjet(v.record)) c.record = v.record;
  const id = idTexte(v.id);
  if (id !== undefined) c.id = id;
  if (typeof v.base_version === 'number' && Number.isSafeInteger(v.base_version) && v.base_version >= 0) c.base_version = v.base_version;
  // Kept even empty: the server names so a copy it held without an operation id.
  if (typeof v.base_op_uuid === 'string') c.base_op_uuid = v.base_op_uuid;
  if (typeof v.utilisateur === 'string' && v.utilisateur !== '') c.utilisateur = v.utilisateur;
  if (typeof v.compte_id === 'string') c.compte_id = v.compte_id;
  return c;
}
