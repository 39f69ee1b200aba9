import { describe, expect, it } from 'vitest';
import { mediane } from './statistiques';

describe('mediane', () => {
  it.each([
    [[3, 1, 2], 2],
    [[10, 2, 30, 4], 10],
    [[7], 7],
    [[5, 5, -1], 5],
  ])('of %j is %d, whatever the order', (valeurs, attendu) => {
    expect(mediane(valeurs)).toBe(attendu);
    expect(mediane([...valeurs].reverse())).toBe(attendu);
  });

  it('is NaN for no value and leaves its input unsorted', () => {
    expect(mediane([])).toBeNaN();
    const v = [3, 1, 2];
    mediane(v);
    expect(v).toEqual([3, 1, 2]);
  });
});
