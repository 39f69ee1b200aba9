// Reading stored values as numbers. Stored amounts are JSON numbers, but imports, restores and
// peers may bring text, null or junk: none of it may throw or leak NaN into a total.

/** The value as a finite number, or null when it is empty or unreadable. Text is read whole (after trimming). */
export function nombreFini(valeur: unknown): number | null {
  if (typeof valeur === 'number') return Number.isFinite(valeur) ? valeur : null;
  if (typeof valeur === 'string') {
    const texte = valeur.trim();
    if (texte === '') return null;
    const n = Number(texte);
    return Number.isFinite(n) ? n : null;
  }
  return null;
}

/** Operand of amount arithmetic and of sums: an empty or unreadable value counts as 0. */
export function lireNombre(valeur: unknown): number {
  return nombreFini(valeur) ?? 0;
}

/** The property of a record-like value, or undefined when the value is not an object. */
export function valeurDe(fiche: unknown, cle: string): unknown {
  if (fiche === null || typeof fiche !== 'object') return undefined;
  return Object.prototype.hasOwnProperty.call(fiche, cle) ? (fiche as Record<string, unknown>)[cle] : undefined;
}
