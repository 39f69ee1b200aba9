// A version conflict waiting for the user: the record as stored here and the other side's.

/**
 * "paquet" for a package import, "wifi" for a LAN conflict (HTTP 409 or a main-device check),
 * "saisie" for a save typed here and refused because another version was stored meanwhile
 * (`local` is the stored version, `distant` the typing).
 */
export type SourceConflit = 'paquet' | 'wifi' | 'saisie';

export type ChoixConflit = 'local' | 'distant';

export interface ConflitSync {
  table: string;
  id: string;
  local: Record<string, unknown>;
  distant: Record<string, unknown>;
  source: SourceConflit;
  /**
   * The side that is a deletion, when one is: "local" when the record was deleted here and the
   * other side edited it, "distant" when the other side deleted a record edited here. That side's
   * record holds only its id (and the deleting operation's `op_uuid`).
   */
  suppression?: ChoixConflit;
}

/** A LAN conflict: a collaborator's change against the main device's version. */
export interface ConflitWifi extends ConflitSync {
  source: 'wifi';
}

/** What settling one conflict gave, shown to the user. */
export interface ResultatResolution {
  ok: boolean;
  message: string;
}
