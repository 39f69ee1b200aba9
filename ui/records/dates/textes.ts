// Fixed texts and bounds of date entry: messages are shown to the user exactly as written.

export const MESSAGE_FORMAT = 'Format attendu : JJ/MM/AAAA (ex. 20/11/2026).';
export const MESSAGE_JOUR = 'Le jour doit être compris entre 01 et 31.';
export const MESSAGE_MOIS = 'Le mois doit être compris entre 01 et 12.';
export const MESSAGE_ANNEE = "L'année doit être comprise entre 1900 et 2100.";
export const MESSAGE_DATE_OBLIGATOIRE = 'La date est obligatoire (format JJ/MM/AAAA).';

/** The message for a well-formed text naming a day that its month does not have. */
export function messageDateInexistante(texte: string): string {
  return 'La date ' + texte + " n'existe pas dans le calendrier.";
}

export const PLACEHOLDER_DATE = 'JJ/MM/AAAA';

export const MOIS_FR = [
  'Janvier',
  'Février',
  'Mars',
  'Avril',
  'Mai',
  'Juin',
  'Juillet',
  'Août',
  'Septembre',
  'Octobre',
  'Novembre',
  'Décembre',
] as const;

/** Weekday headings of the calendar, Monday first. */
export const JOURS_SEMAINE_FR = ['Lu', 'Ma', 'Me', 'Je', 'Ve', 'Sa', 'Di'] as const;

/** Years a typed date may carry. */
export const ANNEE_SAISIE_MIN = 1900;
export const ANNEE_SAISIE_MAX = 2100;

/** Years the calendar pop-up offers (narrower than what may be typed). */
export const ANNEE_CALENDRIER_MIN = 1920;
export const ANNEE_CALENDRIER_MAX = 2050;

/** The shell's back request for an open calendar pop-up (it closes before anything else). */
export const EVENEMENT_RETOUR_CALENDRIER = 'quorix-back-cal';
