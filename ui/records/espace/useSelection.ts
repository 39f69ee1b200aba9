// The list's selection of record ids, with a toggle that keeps the same identity for the
// workspace's life (rows receive it and must not redraw for a new one).
import { useCallback, useState } from 'preact/hooks';
import { texteValeur, type Fiche } from './liste';
import { basculerSelection, sansIds, selectionTout } from './selection';

export function useSelection() {
  const [selection, setSelection] = useState<ReadonlySet<string>>(() => new Set());
  const basculer = useCallback((id: string) => setSelection((s) => basculerSelection(s, id)), []);
  return {
    selection,
    basculer,
    toutSelectionner: (visibles: readonly Fiche[]) => setSelection(selectionTout(selection, visibles.map((f) => texteValeur(f.id)))),
    /** The selected records among these, in their order. */
    parmi: (fiches: readonly Fiche[]) => fiches.filter((f) => selection.has(texteValeur(f.id))),
    retirer: (ids: ReadonlySet<string>) => setSelection((s) => sansIds(s, ids)),
    vider: () => setSelection(new Set()),
  };
}
