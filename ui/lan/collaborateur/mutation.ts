// Mutations: what a collaborator sends to /api/wifi/mutate and keeps in the offline queue.
import { genererUuid } from '../../records/crypto';
import { estObjet, texte } from '../../base/lecteurs';

export type TypeMutation = 'upsert' | 'delete';

export interface Mutation {
  op_uuid: string;
  type: TypeMutation;
  table: string;
  record?: Record<string, unknown>;
  id?: string;
  base_version?: number;
  /** The `op_uuid` of the version edited or deleted: exact where version numbers are not. */
  base_op_uuid?: string;
  cree_le: string;
}

/** A queued mutation and the account that made it (the queue is shared by the browser). */
export interface EntreeFile extends Mutation {
  compte_id: string;
}

/** A change handed over by the workspace. */
export interface Changement {
  type: TypeMutation;
  table: string;
  record?: Record<string, unknown>;
  id?: string;
  base_version?: number;
  base_op_uuid?: string;
}

/** The mutation of a change: keys without a value are left out. */
export function construireMutation(c: Changement, maintenant: Date = new Date(), uuid: () => string = genererUuid): Mutation {
  const m: Mutation = {
    op_uuid: texte(c.record?.op_uuid) || uuid(),
    type: c.type,
    table: c.table,
    cree_le: maintenant.toISOString(),
  };
  if (c.type === 'upsert') {
    if (c.record) m.record = c.record;
  } else if (c.id !== undefined) {
    m.id = c.id;
  }
  // A delete carries the version it was made from too: the main device checks it like an edit's.
  if (typeof c.base_version === 'number') m.base_version = c.base_version;
  if (typeof c.base_op_uuid === 'string' && c.base_op_uuid !== '') m.base_op_uuid = c.base_op_uuid;
  return m;
}

/** The body sent to the LAN server: the mutation's keys plus `force`, never the queue's owner. */
export function corpsMutation(m: Mutation, force: boolean): Record<string, unknown> {
  const corps: Record<string, unknown> = { op_uuid: m.op_uuid, type: m.type, table: m.table, cree_le: m.cree_le, force };
  if (m.record !== undefined) corps.record = m.record;
  if (m.id !== undefined) corps.id = m.id;
  if (m.base_version !== undefined) corps.base_version = m.base_version;
  if (m.base_op_uuid !== undefined) corps.base_op_uuid = m.base_op_uuid;
  return corps;
}

/** The record id a mutation touches. */
export function idCible(m: Mutation): string {
  return m.type === 'delete' ? texte(m.id) : texte(m.record?.id);
}

/** A stored queue entry read back from storage, or null when it is not one. */
export function lireEntree(v: unknown): EntreeFile | null {
  if (!estObjet(v)) return null;
  const { op_uuid, type, table } = v;
  if (typeof op_uuid !== 'string' || !op_uuid || (type !== 'upsert' && type !== 'delete') || typeof table !== 'string') return null;
  const e: EntreeFile = { op_uuid, type, table, cree_le: texte(v.cree_le), compte_id: texte(v.compte_id) };
  if (estObjet(v.record)) e.record = v.record;
  if (typeof v.id === 'string') e.id = v.id;
  if (typeof v.base_version === 'number' && Number.isSafeInteger(v.base_version) && v.base_version >= 0) e.base_version = v.base_version;
  if (typeof v.base_op_uuid === 'string' && v.base_op_uuid !== '') e.base_op_uuid = v.base_op_uuid;
  return e;
}
