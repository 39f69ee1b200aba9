// Track sizes of the full table: every column gets at least the width its content needs on one
// line for dates, amounts and statuses, and room for its longest title word, so that nothing
// breaks inside a word or a date; the table is then as wide as the sum and scrolls sideways in
// its box when the screen is narrower. Every row uses the same tracks, so columns line up.
import type { DefinitionChamp } from '../catalogue/types';
import { estMontantAffichage } from '../champs/montants';

/** Width of the selection column, px. */
const SELECTION_PX = 44;
/** Width of the actions column (open and edit buttons; open only), em of the table's text. */
export const ACTIONS_EM = 13.5;
export const ACTIONS_LECTURE_EM = 7;
/** Cell padding on both sides, em. */
const MARGE_EM = 1.6;
/** Average width of a bold title character and of a value character, em. */
const CARACTERE_TITRE_EM = 0.68;
const CARACTERE_EM = 0.6;

function minimumContenuEm(champ: DefinitionChamp | undefined, cle: string): number {
  if (!champ) return 8;
  if (champ.type === 'date') return 10 * CARACTERE_EM;
  if (estMontantAffichage(cle, champ.type)) return '1 250 000 FCFA'.length * CARACTERE_EM;
  if (champ.type === 'statut') return Math.min(24, Math.max(...(champ.options ?? ['']).map((o) => o.length))) * 0.62;
  if (champ.type === 'entier') return 5 * CARACTERE_EM;
  return 8;
}

function plusLongMotEm(titre: string): number {
  return Math.max(0, ...titre.split(/\s+/).map((m) => m.length)) * CARACTERE_TITRE_EM;
}

export interface GabaritTable {
  /** `grid-template-columns` of every row. */
  colonnes: string;
  /** The table's narrowest width (CSS length). */
  largeurMin: string;
}

export function gabaritTable(colonnes: readonly { cle: string; champ: DefinitionChamp | undefined }[], peutEcrire: boolean): GabaritTable {
  const minimums = colonnes.map((c) =>
    Math.round((Math.max(minimumContenuEm(c.champ, c.cle), plusLongMotEm(c.champ?.libelle ?? c.cle)) + MARGE_EM) * 10) / 10,
  );
  const actions = peutEcrire ? ACTIONS_EM : ACTIONS_LECTURE_EM;
  const total = Math.round((minimums.reduce((a, b) => a + b, 0) + actions) * 10) / 10;
  return {
    colonnes: `${SELECTION_PX}px ${minimums.map((m) => `minmax(${m}em, 1fr)`).join(' ')} ${actions}em`,
    largeurMin: `calc(${SELECTION_PX}px + ${total}em)`,
  };
}
