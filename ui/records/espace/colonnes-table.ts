// Track sizes of the full table: every column gets at least the width its content needs on one
// line (a whole date, a seven-figure amount, the longest status, a whole generated number) and
// room for its longest title word, so that nothing breaks inside a word or a date; the table is
// then as wide as the sum and scrolls sideways in its box when the screen is narrower. Every row
// uses the same tracks (rows are separate grids, drawn or not), so columns line up.
import type { DefinitionChamp } from '../catalogue/types';
import { MONTANT_REFERENCE, largeurTexteCh } from '../champs/largeur-minimale';
import { estMontantAffichage, texteMontant } from '../champs/montants';

/** Width of the selection column, px. */
export const SELECTION_PX = 44;
/** Width of the actions column: "Ouvrir" and "Modifier" side by side, or "Ouvrir" alone, em. */
export const ACTIONS_EM = 12;
export const ACTIONS_LECTURE_EM = 6.5;
/** Horizontal padding of a cell, both sides, px (see `.quorix-table-complete [role='cell']`). */
const MARGE_PX = 16;
/** Text columns without a known content still get this many average characters (a word
 * longer than that may end in "…" when the screen is narrow). */
const CARACTERES_TEXTE_MIN = 9;
/** Whole numbers (quantities, thresholds) up to this many digits. */
const CHIFFRES_ENTIER = 6;
/** Longest status shown whole, in characters. */
const CARACTERES_STATUT_MAX = 24;
/** Headers are bold: a bold character is about this much wider. */
const ECHELLE_GRAS = 1.1;
/** A status badge: 0.8rem bold text in a table of 0.92rem, plus 8 px padding on each side. */
const ECHELLE_BADGE = (0.8 / 0.92) * ECHELLE_GRAS;
const BORD_BADGE_PX = 16;
/** The sample badge ("EXEMPLE") and its gap: the first column is never narrower. */
const BADGE_EXEMPLE_PX = 84;

export interface ColonneGabarit {
  cle: string;
  champ: DefinitionChamp | undefined;
}

/** Whether the column's values are sized for (dates, amounts, numbers, statuses) rather than text. */
export function estColonneFixe(champ: DefinitionChamp | undefined, cle: string): boolean {
  if (!champ) return false;
  return champ.type === 'date' || champ.type === 'entier' || champ.type === 'statut' || estMontantAffichage(cle, champ.type);
}

/** The content's one-line width in digit widths ("ch") and extra pixels. */
function minimumContenu(champ: DefinitionChamp | undefined, cle: string, devise?: string): [ch: number, px: number] {
  if (!champ) return [CARACTERES_TEXTE_MIN, 0];
  if (champ.type === 'date') return [largeurTexteCh('28/11/2026'), 0];
  if (estMontantAffichage(cle, champ.type)) return [largeurTexteCh(texteMontant(MONTANT_REFERENCE, devise)), 0];
  if (champ.type === 'entier') return [CHIFFRES_ENTIER, 0];
  if (champ.type === 'statut') {
    const plusLong = Math.max(0, ...(champ.options ?? []).map((o) => largeurTexteCh([...o].slice(0, CARACTERES_STATUT_MAX).join(''))));
    return [plusLong * ECHELLE_BADGE, BORD_BADGE_PX];
  }
  // A generated number ("DOS-2026-4821") shows whole.
  const genere = champ.auto ? largeurTexteCh(champ.auto(new Date(2026, 11, 31))) : 0;
  return [Math.max(genere, CARACTERES_TEXTE_MIN), 0];
}

/** The longest word of the title, with the sort mark (" [Z-A]") that may follow it. */
function plusLongMotTitreCh(titre: string): number {
  return Math.max(largeurTexteCh('[Z-A]'), ...titre.split(/\s+/).map(largeurTexteCh)) * ECHELLE_GRAS;
}

export interface GabaritTable {
  /** `grid-template-columns` of every row. */
  colonnes: string;
  /** The table's narrowest width (CSS length). */
  largeurMin: string;
}

const arrondi = (v: number) => Math.round(v * 100) / 100;

/** Tracks: selection, then each column `minmax(its minimum, equal share)`, then the actions. */
export function gabaritTable(colonnes: readonly ColonneGabarit[], peutEcrire: boolean, devise?: string): GabaritTable {
  const minimums = colonnes.map((c, i) => {
    const [contenuCh, contenuPx] = minimumContenu(c.champ, c.cle, devise);
    const titreCh = plusLongMotTitreCh(c.champ?.libelle ?? c.cle);
    // The title and the value are compared in digit widths; the badge's pixels count with the value.
    const ch = arrondi(Math.max(contenuCh, titreCh));
    const px = MARGE_PX + (contenuCh >= titreCh ? contenuPx : 0);
    return i === 0 ? `max(${ch}ch + ${px}px, ${BADGE_EXEMPLE_PX + MARGE_PX}px)` : `calc(${ch}ch + ${px}px)`;
  });
  const pistes = minimums.map((m) => `minmax(${m}, 1fr)`);
  const actions = `${peutEcrire ? ACTIONS_EM : ACTIONS_LECTURE_EM}em`;
  return {
    colonnes: `${SELECTION_PX}px ${pistes.join(' ')} ${actions}`,
    largeurMin: `calc(${[`${SELECTION_PX}px`, ...minimums, actions].join(' + ')})`,
  };
}

/** Horizontal padding of a phone list cell, both sides (a `<col>` width holds it), px. */
const MARGE_TELEPHONE_PX = 8;
/** A small status badge: 0.72rem bold in a list of 0.875rem, 6 px padding on each side. */
const ECHELLE_BADGE_PETIT = (0.72 / 0.875) * ECHELLE_GRAS;
const BORD_BADGE_PETIT_PX = 12;
/** A text column of the phone list besides the reference gets at least this many characters. */
const CARACTERES_TEXTE_TELEPHONE = 7;
/** Phone headers: 0.8rem bold in a list of 0.875rem. */
const ECHELLE_TITRE_TELEPHONE = (0.8 / 0.875) * ECHELLE_GRAS;

/**
 * Width of a column of the phone list (for a `<col>`: its `ch` is the list's regular digit),
 * or undefined for the
 * reference column, which takes the room left. The list then fits its box: a date stays whole,
 * an amount keeps its figures together (its currency may go under them), a status or a text
 * wraps between words, and every column has room for its title's longest word.
 */
export function largeurColonneTelephone(champ: DefinitionChamp | undefined, titre: string, montant: boolean, reference: boolean): string | undefined {
  if (reference) return undefined;
  let contenu: string;
  if (champ?.type === 'date') contenu = `${largeurTexteCh('28/11/2026')}ch`;
  // Eight figures: the totals row sums the column.
  else if (montant) contenu = `${largeurTexteCh('99\u00a0999\u00a0999')}ch`;
  else if (champ?.type === 'entier') contenu = `${CHIFFRES_ENTIER}ch`;
  else if (champ?.type === 'statut') {
    const mots = (champ.options ?? []).flatMap((o) => o.split(/\s+/));
    contenu = `${arrondi(Math.max(0, ...mots.map(largeurTexteCh)) * ECHELLE_BADGE_PETIT)}ch + ${BORD_BADGE_PETIT_PX}px`;
  } else contenu = `${CARACTERES_TEXTE_TELEPHONE}ch`;
  const titreCh = arrondi(Math.max(0, ...titre.split(/\s+/).map(largeurTexteCh)) * ECHELLE_TITRE_TELEPHONE);
  return `calc(max(${contenu}, ${titreCh}ch) + ${MARGE_TELEPHONE_PX}px)`;
}
