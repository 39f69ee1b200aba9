// Windowed rendering of long lists, the pure half: where each row starts (measured heights where
// known, an estimate elsewhere), which rows meet the viewport, and the pieces to draw (rows and
// the empty spaces standing for the rows not drawn). No DOM.

/** A row to draw (its index in the visible list) or an empty space of the given height. */
export type Morceau = { index: number } | { vide: number };

/**
 * Row tops from the list start: `decalages[i]` is where row i starts, `decalages[n]` the height
 * of the whole list.
 */
export function decalages(cles: readonly string[], hauteurs: ReadonlyMap<string, number>, estimee: number): Float64Array {
  const d = new Float64Array(cles.length + 1);
  let y = 0;
  for (let i = 0; i < cles.length; i++) {
    d[i] = y;
    y += hauteurs.get(cles[i]!) ?? estimee;
  }
  d[cles.length] = y;
  return d;
}

/** The row whose span contains `y` (0 above the list, the last row below it). */
export function ligneA(d: Float64Array, y: number): number {
  const n = d.length - 1;
  if (n <= 0) return 0;
  let bas = 0;
  let haut = n - 1;
  while (bas < haut) {
    const milieu = (bas + haut + 1) >> 1;
    if (d[milieu]! <= y) bas = milieu;
    else haut = milieu - 1;
  }
  return bas;
}

/** Rows meeting [de, a) (list coordinates), as [debut, fin); empty when the span misses the list. */
export function plageVisible(d: Float64Array, de: number, a: number): [number, number] {
  const n = d.length - 1;
  if (n <= 0 || a <= 0 || de >= d[n]!) return [0, 0];
  return [ligneA(d, Math.max(0, de)), ligneA(d, a) + 1];
}

/**
 * The pieces to draw: the rows of [debut, fin) and the pinned rows (a focused row stays in the
 * document wherever the page scrolls), with one empty space for each run of rows left out.
 */
export function morceaux(d: Float64Array, debut: number, fin: number, epinglees: readonly number[] = []): Morceau[] {
  const n = d.length - 1;
  const indices = new Set<number>();
  for (let i = Math.max(0, debut); i < Math.min(n, fin); i++) indices.add(i);
  for (const i of epinglees) if (i >= 0 && i < n) indices.add(i);
  const tries = [...indices].sort((a, b) => a - b);
  const resultat: Morceau[] = [];
  let suivant = 0;
  for (const i of tries) {
    if (i > suivant) resultat.push({ vide: d[i]! - d[suivant]! });
    resultat.push({ index: i });
    suivant = i + 1;
  }
  if (suivant < n) resultat.push({ vide: d[n]! - d[suivant]! });
  return resultat;
}

/**
 * Row keys: the record id, made unique when ids repeat or are missing (records read from a
 * snapshot are not checked), so keyed rows and remembered heights never mix two records.
 */
export function clesLignes(ids: readonly string[]): string[] {
  const vues = new Map<string, number>();
  return ids.map((id) => {
    const fois = vues.get(id) ?? 0;
    vues.set(id, fois + 1);
    return fois === 0 ? id : `${id}\u0000${fois}`;
  });
}
