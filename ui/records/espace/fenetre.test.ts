import { describe, expect, it } from 'vitest';
import { clesLignes, decalages, ligneA, morceaux, plageVisible } from './fenetre';

describe('windowed list geometry', () => {
  // Rows a, b, c, d: b measured at 80 px, the others estimated at 50 px.
  const d = decalages(['a', 'b', 'c', 'd'], new Map([['b', 80]]), 50);

  it('places rows by their measured height, else the estimate', () => {
    expect([...d]).toEqual([0, 50, 130, 180, 230]);
  });

  it.each([
    [-10, 0],
    [0, 0],
    [49.9, 0],
    [50, 1],
    [129, 1],
    [130, 2],
    [229, 3],
    [5000, 3],
  ])('finds the row at y = %d', (y, ligne) => {
    expect(ligneA(d, y)).toBe(ligne);
  });

  it.each([
    ['inside the list', 60, 140, [1, 3]],
    ['covering all of it', -100, 1000, [0, 4]],
    ['above the list', -300, -10, [0, 0]],
    ['below the list', 230, 400, [0, 0]],
  ] as const)('gives the rows meeting a span %s', (_, de, a, attendu) => {
    expect(plageVisible(d, de, a)).toEqual(attendu);
  });

  it('gives nothing for an empty list', () => {
    expect(plageVisible(decalages([], new Map(), 50), 0, 100)).toEqual([0, 0]);
    expect(morceaux(decalages([], new Map(), 50), 0, 0)).toEqual([]);
  });

  it('draws the range and the pinned rows, with one empty space per run left out', () => {
    const dix = decalages(Array.from({ length: 10 }, (_, i) => String(i)), new Map(), 10);
    expect(morceaux(dix, 4, 6)).toEqual([{ vide: 40 }, { index: 4 }, { index: 5 }, { vide: 40 }]);
    expect(morceaux(dix, 4, 6, [1, 5, 9, 42])).toEqual([
      { vide: 10 },
      { index: 1 },
      { vide: 20 },
      { index: 4 },
      { index: 5 },
      { vide: 30 },
      { index: 9 },
    ]);
    expect(morceaux(dix, 0, 10)).toHaveLength(10);
  });

  it('keeps the whole list height whatever is drawn', () => {
    const dix = decalages(Array.from({ length: 10 }, (_, i) => String(i)), new Map([['3', 33]]), 10);
    for (const [debut, fin] of [[0, 0], [2, 5], [9, 10], [0, 10]] as const) {
      const total = morceaux(dix, debut, fin).reduce((s, m) => s + ('vide' in m ? m.vide : (dix[m.index + 1]! - dix[m.index]!)), 0);
      expect(total).toBe(dix[10]);
    }
  });

  it('makes row keys unique when record ids repeat or are missing', () => {
    expect(clesLignes(['a', '', 'a', '', 'b'])).toEqual(['a', '', 'a\u00001', '\u00001', 'b']);
  });
});
