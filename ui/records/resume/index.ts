// The record summary sent as a WhatsApp message from the record sheet ("WhatsApp" action) and
// from the share action of the document viewer showing one record.
//
// `envoyerResumeWhatsApp(module, fiche, structure)` opens WhatsApp with the text and answers the
// message to show ("WhatsApp ouvert avec le récapitulatif de la fiche."); `structure` is the
// organisation identity (its `nomOrganisme` and currency label `devise`).
export { texteResumeFiche, envoyerResumeWhatsApp, MESSAGE_RESUME_OUVERT, type IdentiteResume, type ResultatResume } from './resume';
