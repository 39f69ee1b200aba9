// Strict and progressive checks of date text, with the messages shown under the field.
import { joursDansMois } from './calendrier';
import { enTexte } from './conversions';
import {
  ANNEE_SAISIE_MAX,
  ANNEE_SAISIE_MIN,
  MESSAGE_ANNEE,
  MESSAGE_DATE_OBLIGATOIRE,
  MESSAGE_FORMAT,
  MESSAGE_JOUR,
  MESSAGE_MOIS,
  messageDateInexistante,
} from './textes';

/** Outcome of a check: an error message when invalid, the ISO date when valid and complete. */
export interface ResultatDate {
  valide: boolean;
  message?: string;
  iso?: string;
}

const DATE_FR = /^(\d{2})\/(\d{2})\/(\d{4})$/;
const LONGUEUR_DATE = 10;

function invalide(message: string): ResultatDate {
  return { valide: false, message };
}

/** The check a complete date text must pass before a record is saved. */
export function verifierDate(valeur: unknown): ResultatDate {
  const texte = enTexte(valeur).trim();
  const m = DATE_FR.exec(texte);
  if (!m) return invalide(MESSAGE_FORMAT);
  const [, jj = '', mm = '', aaaa = ''] = m;
  const jour = Number(jj);
  const mois = Number(mm);
  const annee = Number(aaaa);
  if (mois < 1 || mois > 12) return invalide(MESSAGE_MOIS);
  if (annee < ANNEE_SAISIE_MIN || annee > ANNEE_SAISIE_MAX) return invalide(MESSAGE_ANNEE);
  if (jour < 1 || jour > joursDansMois(annee, mois)) return invalide(messageDateInexistante(texte));
  return { valide: true, iso: `${aaaa}-${mm}-${jj}` };
}

/**
 * The check of a text being typed: it flags a day or month as soon as its two digits are there
 * and leaves everything else to the strict check once the text is complete.
 */
export function verifierDateEnCours(valeur: unknown, obligatoire: boolean): ResultatDate {
  const texte = enTexte(valeur).trim();
  if (texte === '') return obligatoire ? invalide(MESSAGE_DATE_OBLIGATOIRE) : { valide: true };
  if (/[a-zA-Z\u00C0-\u017F]/.test(texte)) return { valide: true };
  const parties = texte.split('/');
  if (parties.length > 1 && parties.slice(0, 2).some((p, i) => i < parties.length - 1 && p.length !== 2)) {
    // Parts typed with their own slashes ("5/1/26"): a day or month is checked once its slash follows it.
    const [jour, mois] = parties.map(Number);
    if (jour! < 1 || jour! > 31) return invalide(MESSAGE_JOUR);
    if (parties.length > 2 && (mois! < 1 || mois! > 12)) return invalide(MESSAGE_MOIS);
    return { valide: true };
  }
  const chiffres = texte.replace(/\D/g, '');
  if (chiffres.length >= 2) {
    const jour = Number(chiffres.slice(0, 2));
    if (jour < 1 || jour > 31) return invalide(MESSAGE_JOUR);
  }
  if (chiffres.length >= 4) {
    const mois = Number(chiffres.slice(2, 4));
    if (mois < 1 || mois > 12) return invalide(MESSAGE_MOIS);
  }
  if (texte.length === LONGUEUR_DATE) return verifierDate(texte);
  return { valide: true };
}

/** The check when the user leaves the input: emptiness first, then the strict check. */
export function verifierDateQuittee(valeur: unknown, obligatoire: boolean): ResultatDate {
  if (enTexte(valeur).trim() === '') return obligatoire ? invalide(MESSAGE_DATE_OBLIGATOIRE) : { valide: true };
  return verifierDate(valeur);
}
