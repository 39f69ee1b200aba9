// What windowed lists remember for the life of the page (never stored), per module and table
// kind: the measured row heights, so a list reopened later lays out exactly as it was left and
// the remembered scroll position shows the same rows; and the row at the top of the viewport, so
// a switch between the full table and the phone list keeps the user's place.

export interface HauteursLignes {
  /** Measured heights by row key. */
  hauteurs: Map<string, number>;
  /** Height given to rows not measured yet: set from the first rows measured, then kept. */
  estimee: number | null;
  /** Width of the list when the heights were measured: another width makes them stale. */
  largeur: number;
}

const hauteurs = new Map<string, HauteursLignes>();

export function hauteursLignes(cle: string): HauteursLignes {
  let h = hauteurs.get(cle);
  if (!h) {
    h = { hauteurs: new Map(), estimee: null, largeur: -1 };
    hauteurs.set(cle, h);
  }
  return h;
}

const premieres = new Map<string, string>();
const ancresDemandees = new Map<string, string>();

/** The row at the top of a module's list, noted as the user scrolls. */
export function noterPremiereLigne(moduleId: string, cle: string): void {
  premieres.set(moduleId, cle);
}

/** The layout changes (phone ↔ wide): the next table drawn for the module starts at this row. */
export function demanderAncre(moduleId: string): void {
  const cle = premieres.get(moduleId);
  if (cle !== undefined) ancresDemandees.set(moduleId, cle);
}

/** Taken once by the table that mounts. */
export function prendreAncre(moduleId: string): string | undefined {
  const cle = ancresDemandees.get(moduleId);
  ancresDemandees.delete(moduleId);
  return cle;
}
