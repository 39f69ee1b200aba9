// Text compared as people type it: accents, case and surrounding spaces ignored.

/** Accents removed (NFD, combining marks U+0300–U+036F dropped), lower case, trimmed. */
export function normaliserRecherche(texte: string): string {
  return texte.normalize('NFD').replace(/[\u0300-\u036f]/g, '').toLowerCase().trim();
}
