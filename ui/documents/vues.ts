// The document views that are not needed to draw the first screen, gathered in one lazy chunk:
// the workspace's document buttons and orientation selectors, the alignment editor's bar and the
// settings block. Reached only through vues-differees.ts.
export { ActionsFicheDocuments, ActionsMenuDocuments, BoutonExporterSelection, OutilsDocuments } from './espace/BoutonsDocuments';
export { BarreAlignement } from './espace/BarreAlignement';
export { ReglagesDocuments } from './ReglagesDocuments';
export { SelecteurOrientation } from './SelecteurOrientation';
export { ActionsCommerciales } from './espace/BoutonsCommerciaux';
