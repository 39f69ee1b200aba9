// The workspace's slot for what a higher subsystem adds to it (the documents: a wrapper around
// the list, tools, selection actions, sheet and row-menu actions, the table's cell alignment).
// The workspace declares the slot and the shell plugs the documents in, so records never import
// them.
import type { ComponentChildren, VNode } from 'preact';
import type { DefinitionModule } from '../catalogue/types';
import type { StructureOrganisme } from '../structure/structure';
import type { EnvoiChangement } from '../formulaire/changement';
import type { Fiche } from './liste';
import type { ResolveurAlignement } from './TableComplete';

/** What the workspace tells its extension about the module open. */
export interface ContexteExtensionEspace {
  module: DefinitionModule;
  /** Changes when the module or the mode is opened again. */
  cle: string;
  structure?: StructureOrganisme;
  devise?: string;
  /** Shows a message in the workspace's message bar. */
  onMessage(message: string): void;
  /** The workspace's WhatsApp summary of one record. */
  onWhatsApp(fiche: Fiche): void;
  /** Ids of the module's records (also those the filters hide). */
  idsExistants(): ReadonlySet<string>;
  /** Who acts, with which right, in which mode. */
  utilisateur: string;
  peutEcrire: boolean;
  modeFormation: boolean;
  /** On a collaborator device: sends one change to the main device. */
  onMutationExterne?: EnvoiChangement;
  /** A table's real records as this device sees them (the snapshot's on a collaborator device). */
  lireTable(table: string): Promise<readonly Fiche[]>;
  /** After the extension wrote a record: the open sheet shows it as written, the list reloads, the shell hears of it. */
  apresEcriture(fiche: Fiche | undefined): Promise<void>;
}

/** What an extension adds to the open module's views; each piece is optional. */
export interface ApportsEspace {
  /** Wraps the list view. */
  envelopperListe?(liste: VNode): VNode;
  /** While true, phones show the full table too (a tool working on its cells is on). */
  tableComplete?: boolean;
  /** The full table's cell placement. */
  resoudreAlignement?: ResolveurAlignement;
  /** After the list tools; `fermerTiroir` closes the phone drawer once a tool is chosen. */
  outils?(visibles: readonly Fiche[], fermerTiroir: () => void): ComponentChildren;
  /** After the selection's delete button; the selected records in list order. */
  actionsSelection?(selection: readonly Fiche[]): ComponentChildren;
  /** Just above the table. */
  avantTable?(visibles: readonly Fiche[]): ComponentChildren;
  /** After the record sheet's own actions. */
  actionsFiche?(fiche: Fiche, telephone: boolean): ComponentChildren;
  /** In the phone row menu, before "Supprimer"; `fermer` closes the menu. */
  actionsMenu?(fiche: Fiche, fermer: () => void): ComponentChildren;
}

/**
 * A hook the workspace calls at each render. It may hold state of its own, so the workspace must
 * be given the same function for its whole life (a module-level constant).
 */
export type ExtensionEspace = (contexte: ContexteExtensionEspace) => ApportsEspace;

const AUCUN_APPORT: ApportsEspace = {};

/** The workspace alone: records' own tools and actions, nothing more. */
export const SANS_EXTENSION: ExtensionEspace = () => AUCUN_APPORT;
