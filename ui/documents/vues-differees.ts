// The document views as lazy components (see vues.ts): the same names and properties as the
// views themselves. The chunk is loaded once a session's frame is drawn (`prechargerVuesDocuments`,
// called by the documents' global layer), so it is normally there before a module is opened.
import type { ComponentType } from 'preact';
import { composantDiffere } from '../base/differe';

type Vues = typeof import('./vues');

let chargement: Promise<Vues> | undefined;
function chargerVues(): Promise<Vues> {
  chargement ??= import('./vues').catch((e: unknown) => {
    chargement = undefined; // tried again at the next draw
    throw e;
  });
  return chargement;
}

type Proprietes<K extends keyof Vues> = Parameters<Vues[K]>[0];
const differe = <K extends keyof Vues>(nom: K) =>
  composantDiffere<Proprietes<K>>(() => chargerVues().then((v) => v[nom] as ComponentType<Proprietes<K>>));

export const OutilsDocuments = differe('OutilsDocuments');
export const BoutonExporterSelection = differe('BoutonExporterSelection');
export const ActionsFicheDocuments = differe('ActionsFicheDocuments');
export const ActionsMenuDocuments = differe('ActionsMenuDocuments');
export const ActionsCommerciales = differe('ActionsCommerciales');
export const BarreAlignement = differe('BarreAlignement');
export const ReglagesDocuments = differe('ReglagesDocuments');
export const SelecteurOrientation = differe('SelecteurOrientation');

export function prechargerVuesDocuments(): void {
  void chargerVues().catch(() => undefined);
}
