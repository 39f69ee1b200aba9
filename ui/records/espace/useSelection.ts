// The list's selection of record ids: a row toggled, "select all" over the rows shown, the ids a
// deletion removed, and the selected records in a list's order.
import { useState } from 'preact/hooks';
import { texteValeur, type Fiche } from './liste';
import { basculerSelection, sansIds, selectionTout } from './selection';

export function useSelection() {
  const [selection, setSelection] = useState<ReadonlySet<string>>(() => new Set());
  return {
    selection,
    basculer: (id: string) => setSelection((s) => basculerSelection(s, id)),
    toutSelectionner: (visibles: readonly Fiche[]) => setSelection(selectionTout(selection, visibles.map((f) => texteValeur(f.id)))),
    /** The selected records among these, in their order. */
    parmi: (fiches: readonly Fiche[]) => fiches.filter((f) => selection.has(texteValeur(f.id))),
    retirer: (ids: ReadonlySet<string>) => setSelection((s) => sansIds(s, ids)),
    vider: () => setSelection(new Set()),
  };
}
