// The narrowest a form field may be drawn: its input must show its whole typical content (a whole
// date and the calendar button, a whole generated number, a seven-figure amount) and its label
// must fit beside the "?" mark. The form turns this into a CSS minimum width; a field that cannot
// get it in its row moves to the next one.
import type { DefinitionChamp } from '../catalogue/types';
import { libelleFormulaire, largeurTexteEm } from './libelles';
import { texteMontant } from './montants';

/** Widest amount a money field must show whole: seven figures. */
export const MONTANT_REFERENCE = 9_999_999;
/** Text fields without a known content still get room for this many average characters. */
const CARACTERES_TEXTE_MIN = 12;
/** Whole numbers (quantities, thresholds) up to this many digits. */
const CHIFFRES_ENTIER = 6;
/** A drop-down shows at least this much of its longest option (wide screens, phones). */
const CARACTERES_OPTION_MAX = 24;
const CARACTERES_OPTION_MAX_TELEPHONE = 10;
/** Room for a drop-down's arrow, in the width of a digit. */
const FLECHE_LISTE_CH = 3;
/** Inner padding and border of an input: 10 px and 1 px on each side. */
const BORD_SAISIE_PX = 22;
/** The "?" mark and the gap before it. */
const MARQUE_AIDE_PX = 26;
/** Labels are drawn at 0.9 em; the estimate of the field model assumes a narrower font than some systems use. */
const ECHELLE_LIBELLE = 0.9 * 1.1;
/** A read-only computed input is drawn bold. */
const ECHELLE_GRAS = 1.1;
/** "JJ/MM/AAAA" in digit widths: eight digits, two slashes and the input's letter spacing. */
const DATE_CH = 9.5;
/** Gap between the date input and its calendar button. */
const ECART_BOUTON_DATE_PX = 6;

/**
 * Width of a text in "ch" (the width of a digit): digits, spaces and punctuation by their usual
 * share of a digit, upper-case letters wider. Deliberately generous: a cut value is the fault.
 */
export function largeurTexteCh(texte: string): number {
  let somme = 0;
  for (const c of texte) {
    if (c >= '0' && c <= '9') somme += 1;
    else if (c === ' ' || c === '\u00a0' || c === '\u202f') somme += 0.55;
    else if ('.,;:!|/()[]\'’-'.includes(c)) somme += 0.6;
    else if (c === 'M' || c === 'W' || c === 'm' || c === 'w' || c === '@' || c === '%') somme += 1.4;
    else if (c !== c.toLowerCase()) somme += 1.25;
    else somme += 1;
  }
  return Math.round(somme * 100) / 100;
}

/** Width the input itself needs, as a CSS length (a drop-down may show less of its options on phones). */
export function largeurSaisieMinimale(champ: DefinitionChamp, devise?: string | null, telephone = false): string {
  switch (champ.type) {
    case 'date':
      return `calc(${DATE_CH}ch + ${BORD_SAISIE_PX + ECART_BOUTON_DATE_PX}px + var(--quorix-field-height, 44px))`;
    case 'textarea':
      return '0px';
    case 'montant':
      // Shown grouped by thin spaces: "9 999 999", and the placeholder "Ex. 25 000".
      return `calc(${Math.max(largeurTexteCh('9\u202f999\u202f999'), largeurTexteCh('Ex. 25 000'))}ch + ${BORD_SAISIE_PX}px)`;
    case 'entier':
      return `calc(${CHIFFRES_ENTIER}ch + ${BORD_SAISIE_PX}px)`;
    case 'calcule':
      return `calc(${round(largeurTexteCh(texteMontant(MONTANT_REFERENCE, devise)) * ECHELLE_GRAS)}ch + ${BORD_SAISIE_PX}px)`;
    case 'select':
    case 'statut': {
      const max = telephone ? CARACTERES_OPTION_MAX_TELEPHONE : CARACTERES_OPTION_MAX;
      const textes = [...(champ.options ?? []), 'Sélectionner...'].map((o) => [...o].slice(0, max).join(''));
      return `calc(${round(Math.max(...textes.map(largeurTexteCh)) + FLECHE_LISTE_CH)}ch + ${BORD_SAISIE_PX}px)`;
    }
    default: {
      // A generated number ("DOS-2026-4821") must show whole.
      const genere = champ.auto ? largeurTexteCh(champ.auto(new Date(2026, 11, 31))) : 0;
      return `calc(${round(Math.max(genere, CARACTERES_TEXTE_MIN))}ch + ${BORD_SAISIE_PX}px)`;
    }
  }
}

/** Width the label needs on one line (with " *" and, except for dates, the "?" mark). */
export function largeurLibelleMinimale(champ: DefinitionChamp, devise?: string | null): string {
  const em = round(largeurTexteEm(libelleFormulaire(champ, devise)) * ECHELLE_LIBELLE);
  return `calc(${em}em + ${champ.type === 'date' ? 0 : MARQUE_AIDE_PX}px)`;
}

/** Narrowest widths of a field as CSS lengths: on phones its input only (a long label may be cut
 * there, the full one is in its title), on wider screens its input and its label on one line. */
export interface LargeursMinimales {
  readonly large: string;
  readonly telephone: string;
}

export function largeursMinimalesChamp(champ: DefinitionChamp, devise?: string | null): LargeursMinimales {
  return {
    large: `max(${largeurSaisieMinimale(champ, devise)}, ${largeurLibelleMinimale(champ, devise)})`,
    telephone: largeurSaisieMinimale(champ, devise, true),
  };
}

/** The custom properties that carry these widths to the form's style sheet. */
export function proprietesLargeurs(l: LargeursMinimales | undefined): Record<string, string> {
  return l ? { '--quorix-champ-min': l.large, '--quorix-champ-min-telephone': l.telephone } : {};
}

const round = (v: number): number => Math.round(v * 100) / 100;
