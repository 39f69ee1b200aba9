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

/** A bar chart drawn in the document (vectors in the PDF, SVG on screen and in print). */
export interface GraphiqueDocument {
  categories: string[];
  series: { libelle: string; valeurs: number[]; couleur: string; genre: 'barre' | 'ligne' }[];
}

/** A titled part after the main table: an optional chart, then its own table. */
export interface SectionDocument {
  titre: string;
  graphique?: GraphiqueDocument;
  entetes: string[];
  lignes: string[][];
  alignements?: AlignementH[];
  /** Said instead of the table when it has no lines. */
  vide?: string;
}

/** A box of lines under a caption (who issues a quote, who it is for). */
export interface CadreDocument {
  titre: string;
  /** The first line is the name, set in bold. */
  lignes: string[];
}

/** One amount after a quote's or an invoice's lines ("Total HT", "Reste à payer"). */
export interface MontantDocument {
  libelle: string;
  valeur: string;
  /** The amount the document is about (the total due, what remains): set apart. */
  fort?: boolean;
}

/** A sentence after the amounts, with an optional caption ("Conditions de paiement : …"). */
export interface MentionDocument {
  titre?: string;
  texte: string;
  fort?: boolean;
}

/** What a quote or an invoice adds around its table of lines. */
export interface PartieCommerciale {
  /** Side by side under the title: the agency, then the client. */
  cadres: CadreDocument[];
  /** After the lines. */
  montants: MontantDocument[];
  /** After the amounts: the total in words, the validity, the terms, how to pay. */
  mentions: MentionDocument[];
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
  /** Further parts after the main table (the monthly report's). */
  sections?: SectionDocument[];
  /** A quote's or an invoice's parties, amounts and mentions. */
  commercial?: PartieCommerciale;
}
