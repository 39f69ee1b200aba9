// The hash-chained audit journal: append, verify, recent entries, and its screen.
export {
  ajouterJournal,
  lireDerniereEntree,
  verifierJournal,
  lireJournalRecent,
  lireJournalComplet,
  ENTREES_ECRAN_JOURNAL,
} from './journal';
export {
  EMPREINTE_INITIALE,
  comparerOrdreJournal,
  horodatageSuivant,
  texteChaine,
  verifierChaine,
  type ResultatVerification,
} from './chaine';
export { texteHorodatageUtc, empreinteCourte, texteResultatVerification } from './affichage';
export { EcranJournal, EcranJournalAutonome, type ProprietesEcranJournal } from './EcranJournal';
