// Small readers for values that come from outside (storage, files, the network): take what has the
// expected shape, never throw.

/** A plain object (not null, not an array). */
export const estObjet = (v: unknown): v is Record<string, unknown> => v !== null && typeof v === 'object' && !Array.isArray(v);

/** The value when it is a string, else ''. */
export const texte = (v: unknown): string => (typeof v === 'string' ? v : '');
