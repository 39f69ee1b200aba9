// How the viewer cuts a document's table into A4 sheets (the PDF builder and the print cut their
// own pages): a fixed number of rows a sheet by orientation.
import type { Orientation } from '../types';

export const LIGNES_PAR_PAGE: Readonly<Record<Orientation, number>> = { portrait: 16, landscape: 10 };

/** Index ranges of each page's rows; at least one (empty) page. */
export function paginer(nombreLignes: number, orientation: Orientation): [number, number][] {
  const parPage = LIGNES_PAR_PAGE[orientation];
  if (nombreLignes <= parPage) return [[0, nombreLignes]];
  const pages: [number, number][] = [];
  for (let debut = 0; debut < nombreLignes; debut += parPage) pages.push([debut, Math.min(nombreLignes, debut + parPage)]);
  return pages;
}
