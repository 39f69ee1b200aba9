// Shapes shared by every A4 document: kinds, orientations, alignment triples and the document
// definition that feeds the PDF, the print rendering and the viewer alike.
import type { StructureOrganisme } from '../records/structure/structure';

export type Orientation = 'portrait' | 'landscape';
/** Kinds of document produced; the orientation preferences also know `contrat`. */
export type TypeDocument = 'fiche' | 'liste' | 'vierge';
export type TypeOrientation = TypeDocument | 'contrat';

export type AlignementH = 'left' | 'center' | 'right';
export type AlignementV = 'top' | 'middle' | 'bottom';
export type Densite = 'compact' | 'normal' | 'confort';

/** Any member may be missing; missing members fall back (column, then defaults). */
export interface TripletAlignement {
  h?: AlignementH;
  v?: AlignementV;
  pad?: Densite;
}

export interface DefinitionDocument {
  titre: string;
  reference?: string;
  /** "JJ/MM/AAAA". */
  dateDocument: string;
  structure: StructureOrganisme;
  entetes: string[];
  lignes: string[][];
  ligneTotaux?: string[];
  /** Horizontal alignment per column. */
  alignements?: AlignementH[];
  /** Header triple per column. */
  alignementsEntetes?: TripletAlignement[];
  /** Triple per row and column. */
  alignementsCellules?: TripletAlignement[][];
  /** Percent texts; used only when there are as many as headers. */
  largeursColonnes?: string[];
  densiteTableau?: Densite;
  signable: boolean;
  orientation?: Orientation;
  /** Record sheets draw their label columns apart in the viewer. */
  typeDocument?: TypeDocument;
}
