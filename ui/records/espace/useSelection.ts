// The list's selection of record ids, with a toggle that keeps the same identity for the
// workspace's life (rows receive it and must not redraw for a new one).
import { useCallback, useState } from 'preact/hooks';
import { basculerSelection, sansIds, selectionTout } from './selection';

export function useSelection() {
  const [selection, setSelection] = useState<ReadonlySet<string>>(() => new Set());
  const basculer = useCallback((id: string) => setSelection((s) => basculerSelection(s, id)), []);
  return {
    selection,
    basculer,
    toutSelectionner: (idsVisibles: readonly string[]) => setSelection(selectionTout(selection, idsVisibles)),
    retirer: (ids: ReadonlySet<string>) => setSelection((s) => sansIds(s, ids)),
    vider: () => setSelection(new Set()),
  };
}
