// A version conflict waiting for the user: the record as stored here and the other side's.

/** "paquet" for a package import, "wifi" for a LAN conflict (HTTP 409 or a main-device check). */
export type SourceConflit = 'paquet' | 'wifi';

export type ChoixConflit = 'local' | 'distant';

export interface ConflitSync {
  table: string;
  id: string;
  local: Record<string, unknown>;
  distant: Record<string, unknown>;
  source: SourceConflit;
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
