// The page model: what an A4 document shows, in order, as data. One pure layout
// (`composerPages`) fills it from a document definition; the PDF builder, the print page and the
// viewer only paint it. A new kind of block is one more member of `BlocPage` and one painter per
// surface (each surface's painter table is typed over every kind, so a missing one fails to compile).
import type { CadreDocument, GraphiqueDocument, MentionDocument, MontantDocument } from '../types';
import type { AlignementH, AlignementV, Densite, Orientation } from '../types';

/** Where the page is drawn: the PDF file, the webview's print, or the A4 viewer. */
export type Surface = 'pdf' | 'impression' | 'ecran';

/** One table cell: its text, its horizontal alignment, and its own vertical placement and padding. */
export interface CellulePage {
  texte: string;
  h: AlignementH;
  /** The cell's own choice; absent means middle. */
  v?: AlignementV;
  /** The cell's own padding; absent means the table's density. */
  pad?: Densite;
  /** A record sheet's label, set apart on screen. */
  libelle?: true;
}

export interface LignePage {
  cellules: CellulePage[];
  /** The second, fourth, … row of the whole table (striped), whatever page it lands on. */
  paire: boolean;
}

/** The blue and gold band across the top; `partBleue` of its width is blue. */
export interface BlocBande {
  genre: 'bande';
  partBleue: number;
}

/** The three-column header: identity on the left, logo in the middle, references on the right. */
export interface BlocEntete {
  genre: 'entete';
  organisme: string;
  /** Further identity lines under the name. */
  niveaux: string[];
  /** A checked PNG or JPEG data URL, absent when not shown. */
  logo?: string;
  /** Right column, one text a line. */
  references: string[];
}

export interface BlocTitre {
  genre: 'titre';
  /** Already in upper case. */
  texte: string;
  /** A smaller line under the title. */
  precision?: string;
}

export interface BlocTableau {
  genre: 'tableau';
  /** The document's table, or a smaller one inside a section. */
  role: 'principal' | 'section';
  /** Percent texts, one a column, when the document fixes them; otherwise the surface shares the width. */
  largeurs?: string[];
  entete: CellulePage[];
  lignes: LignePage[];
  /** The totals row, on the page that ends the table. */
  totaux?: CellulePage[];
  /** Padding of every cell without its own. */
  densite: Densite;
}

/** A titled part after the main table, holding its own blocks (chart, table or note). */
export interface BlocSection {
  genre: 'section';
  titre: string;
  blocs: BlocPage[];
}

export interface BlocGraphique {
  genre: 'graphique';
  graphique: GraphiqueDocument;
  /** The chart's accessible name. */
  libelle: string;
}

/** A short muted sentence, said in place of what is missing. */
export interface BlocNote {
  genre: 'note';
  texte: string;
}

/** The place to sign: city and date, function, the enabled images or room to sign, the name. */
export interface BlocSignature {
  genre: 'signature';
  faitA: string;
  fonction: string;
  signature?: string;
  cachet?: string;
  /** Title and name of the signatory, absent without a name. */
  nom?: string;
}

/** Framed boxes side by side: who issues the document and who it is for. */
export interface BlocParties {
  genre: 'parties';
  cadres: CadreDocument[];
}

/** Amounts under the table, right-aligned, the main one set apart. */
export interface BlocMontants {
  genre: 'montants';
  lignes: MontantDocument[];
}

/** Sentences after the amounts, each with its optional caption. */
export interface BlocMentions {
  genre: 'mentions';
  mentions: MentionDocument[];
}

export type BlocPage =
  | BlocBande
  | BlocEntete
  | BlocTitre
  | BlocParties
  | BlocTableau
  | BlocMontants
  | BlocMentions
  | BlocSection
  | BlocGraphique
  | BlocNote
  | BlocSignature;
export type GenreBloc = BlocPage['genre'];

/**
 * One painter a kind of block, for a surface that paints blocks into R. Typed over every kind,
 * so that adding a kind without its painter fails to compile.
 */
export type Peintres<R, C = void> = { [G in GenreBloc]: (bloc: Extract<BlocPage, { genre: G }>, contexte: C) => R };

export interface PiedPage {
  gauche: string;
  droite: string;
  /** How the page number follows the right text: "· Page 2 sur 3", "· Page 2 / 3", or not at all. */
  numerotation: 'sur' | 'barre' | null;
}

/** One page (on screen) or the whole flow that the surface cuts into pages itself (PDF, print). */
export interface ModelePage {
  surface: Surface;
  orientation: Orientation;
  /** The document's title as written (file metadata, print page title). */
  titreDocument: string;
  blocs: BlocPage[];
  pied: PiedPage;
  /** Number of this page and of all pages, known only where the layout cuts the pages itself. */
  numero?: { page: number; total: number };
}

/** The right text of the foot for page `page` of `total`. */
export function texteDroitPied(pied: PiedPage, page: number, total: number): string {
  if (pied.numerotation === 'sur') return `${pied.droite} · Page ${page} sur ${total}`;
  if (pied.numerotation === 'barre') return `${pied.droite} · Page ${page} / ${total}`;
  return pied.droite;
}
