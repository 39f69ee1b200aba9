// The record summary sent as a WhatsApp message from the record sheet ("WhatsApp" action) and
// from the share action of the document viewer showing one record.
//
// `envoyerResumeWhatsApp(module, fiche, structure, telephone)` opens WhatsApp with the text for the
// record's own contact (`telephoneDeLaFiche`), or without a recipient, and answers the message to
// show ("WhatsApp ouvert avec le récapitulatif de la fiche."); `structure` is the organisation
// identity (its `nomOrganisme` and currency label `devise`).
export {
  texteResumeFiche,
  envoyerResumeWhatsApp,
  telephoneDeLaFiche,
  nommeUnContact,
  TABLE_ANNUAIRE,
  MESSAGE_RESUME_OUVERT,
  type IdentiteResume,
  type ResultatResume,
} from './resume';
