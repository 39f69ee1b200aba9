// One cell of a file as the value of one field, or the reason it cannot be one. The same readers
// as the forms' (amounts, dates), and the cell's own nature: a formula error or a formula saved
// without its value is an error of its row, never 0, text or today's date; a number formatted as
// a date, a time or a percentage is what it shows; in a text field a number is taken as shown
// (a phone number keeps its leading zero).
import type { CelluleLue } from '../classeur/lecture';
import type { DefinitionChamp } from '../catalogue/types';
import { lireNombreSaisi } from '../champs/lecture-nombre';
import { retirerProtection } from '../csv/protection';
import { dateFrDepuisSerie } from '../classeur/dates-serie';
import { lireDateTexte } from '../dates/lecture';
import { formeTitre } from './titres';

export type ValeurCellule = { ok: true; valeur: string | number } | { ok: true; vide: true } | { ok: false; message: string };

/** Formula errors as spreadsheets write them, in English and French, that a CSV file carries as text. */
const ERREURS_FORMULE = /^#(?:DIV\/0!|N\/A|N\/D|NA|VALUE!|VALEUR!|REF!|NAME\?|NOM\?|NUM!|NOMBRE!|NULL!|NUL!|SPILL!|CALC!|GETTING_DATA)$/i;
/** Serial numbers a bare number in a date column may stand for: 1920 to 2100. */
const SERIE_MIN = 7306;
const SERIE_MAX = 73415;

const vide: ValeurCellule = { ok: true, vide: true };
const refus = (message: string): ValeurCellule => ({ ok: false, message });
const erreurFormule = (texte: string) => refus(`« ${texte} » est une erreur de formule`);
export const MESSAGE_FORMULE_SANS_VALEUR = 'formule sans valeur enregistrée (ouvrez le fichier dans le tableur et enregistrez-le)';

/** A number as a plain text, decimal comma. */
const texteNombre = (n: number) => String(n).replace('.', ',');

function lireTexte(champ: DefinitionChamp, brut: string): ValeurCellule {
  const texte = retirerProtection(brut).trim();
  if (texte === '') return vide;
  if (ERREURS_FORMULE.test(texte)) return erreurFormule(texte);
  switch (champ.type) {
    case 'montant':
    case 'entier': {
      const lu = lireNombreSaisi(texte, champ.type);
      if (!lu.ok) return refus(lu.message);
      return lu.valeur === '' ? vide : { ok: true, valeur: lu.valeur };
    }
    case 'date': {
      const lu = lireDateTexte(texte);
      if (!lu.ok) return refus(lu.message);
      return { ok: true, valeur: lu.date };
    }
    case 'select':
    case 'statut': {
      // "en cours" in a file is the option "En cours": the stored value is the option itself.
      const forme = formeTitre(texte);
      const option = champ.options?.find((o) => formeTitre(o) === forme);
      return { ok: true, valeur: option ?? texte };
    }
    default:
      return { ok: true, valeur: texte };
  }
}

function lireNombre(champ: DefinitionChamp, cellule: Extract<CelluleLue, { type: 'nombre' }>, systeme1904: boolean): ValeurCellule {
  const montre = cellule.affichage ?? texteNombre(cellule.valeur);
  switch (champ.type) {
    case 'montant':
    case 'entier': {
      if (cellule.format === 'date' || cellule.format === 'dateheure' || cellule.format === 'heure' || cellule.format === 'pourcentage') {
        return refus(`« ${montre} » n'est pas ${champ.type === 'montant' ? 'un montant' : 'un nombre'}`);
      }
      const lu = lireNombreSaisi(cellule.valeur, champ.type);
      if (!lu.ok) return refus(lu.message);
      return { ok: true, valeur: lu.valeur as number };
    }
    case 'date': {
      if (cellule.date) return { ok: true, valeur: cellule.date };
      if (cellule.format === 'heure') return refus(`« ${montre} » est une heure, pas une date`);
      // A plain number in a date column is a serial date that lost its format, when it can be one.
      const date = cellule.format !== 'pourcentage' && cellule.valeur >= SERIE_MIN && cellule.valeur <= SERIE_MAX ? dateFrDepuisSerie(cellule.valeur, systeme1904) : null;
      return date ? { ok: true, valeur: date } : refus(`« ${montre} » n'est pas une date`);
    }
    case 'select':
    case 'statut':
    case 'texte':
    case 'textarea':
      return { ok: true, valeur: montre };
    default:
      return vide;
  }
}

/** The value a cell gives a field. Computed fields take nothing from a file. */
export function lireCellule(champ: DefinitionChamp, cellule: CelluleLue | undefined, systeme1904 = false): ValeurCellule {
  if (!cellule || champ.type === 'calcule') return vide;
  switch (cellule.type) {
    case 'texte':
      return lireTexte(champ, cellule.texte);
    case 'nombre':
      return lireNombre(champ, cellule, systeme1904);
    case 'booleen':
      return lireTexte(champ, cellule.valeur ? 'VRAI' : 'FAUX');
    case 'erreur':
      return erreurFormule(cellule.texte);
    case 'formule':
      return refus(MESSAGE_FORMULE_SANS_VALEUR);
  }
}
