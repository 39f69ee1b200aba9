// A4 documents: preferences, document definitions, PDF and print, the viewer, and the pieces
// other features mount (the settings block, the orientation selector).
export type { DefinitionDocument, Orientation, TypeDocument, TripletAlignement, Densite } from './types';
export { lireOrientations, memoriserOrientation, orientationPour, orientationRecommandee, retablirOrientations } from './orientations';
export {
  lirePreferencesTableau,
  enregistrerPreferencesTableau,
  reinitialiserPreferencesTableau,
  resoudreAlignement,
  nombrePersonnalisations,
} from './preferences-tableau';
export { echapperHtml } from './echappement';
export { montrerDocument, fermerDocument, type ProprietesVisualiseur } from './visualiseur/etat';
export { CoucheVisualiseur } from './visualiseur/Couche';
export { MESSAGE_ORIENTATIONS_RETABLIES } from './orientations';
// Lazy components (their code loads with the first draw): same names and properties.
export { ReglagesDocuments, SelecteurOrientation } from './vues-differees';
