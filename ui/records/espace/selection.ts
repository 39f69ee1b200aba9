// The list's selection of record ids: one row toggled, "select all" over the rows shown, and the
// ids a deletion removed. Plain functions over sets, each answering a new set.

export function basculerSelection(selection: ReadonlySet<string>, id: string): ReadonlySet<string> {
  const n = new Set(selection);
  if (n.has(id)) n.delete(id);
  else n.add(id);
  return n;
}

/**
 * The header's box: when every row shown is already selected, the whole selection is cleared
 * (rows the filters hide included); otherwise the rows shown are added to it.
 */
export function selectionTout(selection: ReadonlySet<string>, idsVisibles: readonly string[]): ReadonlySet<string> {
  const toutes = idsVisibles.length > 0 && idsVisibles.every((id) => selection.has(id));
  return toutes ? new Set() : new Set([...selection, ...idsVisibles]);
}

export function sansIds(selection: ReadonlySet<string>, retires: ReadonlySet<string>): ReadonlySet<string> {
  return new Set([...selection].filter((id) => !retires.has(id)));
}
