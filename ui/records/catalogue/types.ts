// Shapes of the module catalogue: every screen, document and exchange reads a module through these.

/** The eight field types; each decides the input, the stored value and how the value is shown. */
export type TypeChamp = 'texte' | 'textarea' | 'date' | 'select' | 'statut' | 'entier' | 'montant' | 'calcule';

/** A record's field values (and, once stored, its metadata), keyed by field key. */
export type ValeursFiche = Record<string, unknown>;

/** Where a text field finds names to suggest while it is typed: one field of one module's store. */
export interface SourceSuggestions {
  readonly table: string;
  readonly cle: string;
}

/** One field of a module, in form order. */
export interface DefinitionChamp {
  /** Property name in the record (snake_case, unique in the module). */
  readonly cle: string;
  /** Full label as written in the catalogue. */
  readonly libelle: string;
  readonly type: TypeChamp;
  /** Must not be empty when a record is saved from the form. */
  readonly obligatoire?: boolean;
  /** Short field: its value fits a narrow input. */
  readonly court?: boolean;
  /** Choices of a `select` or `statut` field in display order; the first is a new record's default. */
  readonly options?: readonly string[];
  /** Default value of a new record: a generated number or today's date ("JJ/MM/AAAA"). */
  readonly auto?: (maintenant?: Date) => string;
  /** For `calcule` fields: the value computed from the record's other values. */
  readonly calcule?: (valeurs: Readonly<ValeursFiche>) => number;
  /** For `texte` fields: values already recorded elsewhere, suggested while typing (a new one stays welcome). */
  readonly suggestions?: readonly SourceSuggestions[];
}

/** A KPI card shown above a module's list. */
export interface Indicateur {
  readonly libelle: string;
  /** The value is a money amount (shown as money text); otherwise the plain number. */
  readonly estMontant?: boolean;
  /** Computes the value from the records the workspace passes; never throws on malformed entries. */
  readonly formule: (fiches: readonly unknown[]) => number;
}

export type SensTri = 'asc' | 'desc';

export interface TriDefaut {
  readonly colonne: string;
  readonly sens: SensTri;
}

/** The module's official A4 document. */
export interface DocumentModule {
  readonly nom: string;
}

/** Which way an operation moves the cash: money in or money out. */
export type SensOperation = 'entree' | 'sortie';

/** How a cash book's records move money: the field giving the direction, and the amount. */
export interface MouvementsCaisse {
  /** Field whose value (an option) decides the direction. */
  readonly champType: string;
  /** Field holding the amount, always stored as a positive number. */
  readonly champMontant: string;
  /** Direction of each option of the type field. */
  readonly sens: Readonly<Record<string, SensOperation>>;
}

export type IdModule = 'module1' | 'module2' | 'module3' | 'module4' | 'module5';

/** One business module, described entirely as data. */
export interface DefinitionModule {
  readonly id: IdModule;
  /** Full title: module heading and documents. */
  readonly nom: string;
  /** Short title: phones, navigation, help. */
  readonly nomCourt: string;
  /** Icon name in the interface's icon set (ui/public/icones). */
  readonly icone: string;
  /** Database store name; also the module's list name in snapshots, sync packages and backups. */
  readonly table: string;
  /** Name of one record, as in "Nouveau — " + objetCentral. */
  readonly objetCentral: string;
  readonly champs: readonly DefinitionChamp[];
  /** List columns in order; the first is the record's reference column. */
  readonly colonnes: readonly string[];
  readonly triDefaut: TriDefaut;
  readonly indicateurs: readonly Indicateur[];
  readonly documents: readonly DocumentModule[];
  /** A cash book: how its records bring money in or take it out. */
  readonly mouvements?: MouvementsCaisse;
  /**
   * Field holding the record's business name (the client, the item, the contact, the operation),
   * shown under the reference where the columns leave it out.
   */
  readonly champNom?: string;
  /**
   * The record bills detailed lines (a campaign): the form edits them, and `quantite` ×
   * `prix_unitaire` follow them (see the campaign module).
   */
  readonly lignesFacturees?: boolean;
  /** Why this record may not be deleted, when it may not (shown instead of deleting). */
  readonly suppressionRefusee?: (fiche: Readonly<ValeursFiche>) => string | undefined;
  /** Sample records (input values only; computed fields are evaluated when they are loaded). */
  readonly exemples: readonly Readonly<ValeursFiche>[];
}
