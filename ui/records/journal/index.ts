// The journal screen: the latest entries of the audit journal and the check of its chain (the
// journal's storage and chain belong to the database).
export { texteHorodatageUtc, empreinteCourte, texteResultatVerification } from './affichage';
export { EcranJournal, EcranJournalAutonome, type ProprietesEcranJournal } from './EcranJournal';
