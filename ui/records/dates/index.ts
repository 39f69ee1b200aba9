// Date entry: date text rules (checks, mask, conversions, calendar) and the date field component.
export * from './textes';
export { enTexte, isoVersDateFr, dateFrVersIso, formerDateFr, dateDuJour } from './conversions';
export {
  estBissextile,
  joursDansMois,
  decalagePremierDuMois,
  cellulesDuMois,
  borneAnneeCalendrier,
  deplacerDecennie,
  ANNEES_CALENDRIER,
} from './calendrier';
export { verifierDate, verifierDateEnCours, verifierDateQuittee, type ResultatDate } from './verification';
export { lireDateTexte, type LectureDate } from './lecture';
export { estSaisieLibre, masquerDate, curseurApresMasque, segmentSousCurseur } from './masque';
export { ChampDate, type ProprietesChampDate, type LargeurTelephone } from './ChampDate';
