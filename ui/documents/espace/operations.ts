// The workspace's document actions, loaded on the first use: export, print, blank form and the
// viewer on a record or a list. Each answers the message the workspace shows.
import type { DefinitionModule } from '../../records/catalogue/types';
import type { StructureOrganisme } from '../../records/structure/structure';
import { construireDocument, type FicheDocument } from '../construction';
import {
  exporterPdf,
  genererFicheVierge,
  messageAvecOrientation,
  messageErreurExport,
  messageErreurImpression,
  nomFichierDocument,
} from '../export';
import { imprimerDocument } from '../impression/imprimer';
import { genererPdfBase64HorsPage as genererPdfBase64 } from '../pdf/hors-page';
import type { PreferencesTableau } from '../preferences-tableau';
import type { DefinitionDocument, Orientation, TypeDocument } from '../types';
import { montrerDocument } from '../visualiseur/etat';

export interface ContexteDocumentsModule {
  module: DefinitionModule;
  structure: StructureOrganisme;
  preferences: PreferencesTableau;
}

export function definition(
  c: ContexteDocumentsModule,
  fiches: readonly FicheDocument[],
  titre: string,
  orientation: Orientation,
  type: TypeDocument,
): DefinitionDocument {
  return construireDocument(c.module, fiches, titre, orientation, type, { structure: c.structure, preferences: c.preferences });
}

export async function exporter(def: DefinitionDocument, moduleId: string, ouvrirApres = false): Promise<string> {
  try {
    const r = await exporterPdf(def, nomFichierDocument(moduleId, def.orientation ?? 'portrait'), ouvrirApres);
    return messageAvecOrientation(r.message, def.orientation);
  } catch (e) {
    return messageErreurExport(e);
  }
}

export async function imprimer(def: DefinitionDocument): Promise<string> {
  try {
    const r = await imprimerDocument(def);
    return messageAvecOrientation(r.message, def.orientation);
  } catch (e) {
    return messageErreurImpression(e);
  }
}

export async function ficheVierge(c: ContexteDocumentsModule, orientation: Orientation): Promise<string> {
  try {
    const r = await genererFicheVierge(c.module, c.structure, orientation);
    return messageAvecOrientation(r.message, orientation);
  } catch (e) {
    return messageErreurExport(e);
  }
}

export interface OuvertureVisualiseur {
  def: DefinitionDocument;
  moduleId: string;
  onMessage(message: string): void;
  onChangerOrientation(o: Orientation): void;
  onPartager?: () => void;
}

export function ouvrirVisualiseur(o: OuvertureVisualiseur): void {
  const { def } = o;
  const orientation = def.orientation ?? 'portrait';
  montrerDocument({
    document: def,
    typeDocument: def.typeDocument === 'fiche' ? 'fiche' : 'liste',
    genererPdfBase64: () => genererPdfBase64(def),
    nomFichierPdf: o.moduleId + '-' + orientation + '.pdf',
    onChangerOrientation: o.onChangerOrientation,
    onImprimer: async () => o.onMessage(await imprimer(def)),
    onTelechargerPdf: async () => o.onMessage(await exporter(def, o.moduleId)),
    onOuvrirExterne: async () => o.onMessage(await exporter(def, o.moduleId, true)),
    onPartager: o.onPartager,
  });
}
