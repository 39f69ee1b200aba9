import { describe, expect, it } from 'vitest';
import { basculerSelection, sansIds, selectionTout } from './selection';

const ids = (s: ReadonlySet<string>) => [...s].sort();

describe('list selection', () => {
  it('toggles one row and leaves the given set alone', () => {
    const avant = new Set(['a']);
    expect(ids(basculerSelection(avant, 'b'))).toEqual(['a', 'b']);
    expect(ids(basculerSelection(avant, 'a'))).toEqual([]);
    expect(ids(avant)).toEqual(['a']);
  });

  // The header box acts on the rows shown; hidden rows stay selected unless everything shown
  // was selected already, which clears the whole selection.
  it.each([
    { cas: 'nothing selected', avant: [], visibles: ['a', 'b'], apres: ['a', 'b'] },
    { cas: 'part of the rows shown', avant: ['a'], visibles: ['a', 'b'], apres: ['a', 'b'] },
    { cas: 'hidden rows kept while adding', avant: ['z'], visibles: ['a', 'b'], apres: ['a', 'b', 'z'] },
    { cas: 'every row shown: cleared', avant: ['a', 'b'], visibles: ['a', 'b'], apres: [] },
    { cas: 'every row shown, hidden ones too: cleared', avant: ['a', 'b', 'z'], visibles: ['a', 'b'], apres: [] },
    { cas: 'no row shown: unchanged', avant: ['z'], visibles: [], apres: ['z'] },
  ])('select all: $cas', ({ avant, visibles, apres }) => {
    expect(ids(selectionTout(new Set(avant), visibles))).toEqual(apres);
  });

  it('drops the deleted ids only', () => {
    expect(ids(sansIds(new Set(['a', 'b', 'c']), new Set(['b', 'x'])))).toEqual(['a', 'c']);
  });
});
