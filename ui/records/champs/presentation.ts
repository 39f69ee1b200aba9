// Everything a form shows about one field, computed from its definition and the currency label.
import type { DefinitionChamp } from '../catalogue/types';
import { compatibleDemiColonne } from './disposition';
import { hintChamp, largeurLibelleEm, libelleCourt, placeholderChamp, tooltipChamp } from './libelles';

export interface PresentationChamp {
  /** Short label above the input and in record sheets. */
  readonly label: string;
  /** The full catalogue label. */
  readonly labelComplet: string;
  /** Text of an empty input ('' when the input shows none). */
  readonly placeholder: string;
  /** One-line help under the input and on the "?" mark. */
  readonly hint: string;
  /** Title of the label: full label, " — ", hint. */
  readonly tooltip: string;
  /** Estimated width of the label (with " *" when required), em. */
  readonly largeurEmEstimee: number;
  /** May share a phone row with another field. */
  readonly compatibleDemiColonne: boolean;
}

export function presentationChamp(champ: DefinitionChamp, devise?: string | null): PresentationChamp {
  return {
    label: libelleCourt(champ, devise),
    labelComplet: champ.libelle,
    placeholder: placeholderChamp(champ, devise),
    hint: hintChamp(champ, devise),
    tooltip: tooltipChamp(champ, devise),
    largeurEmEstimee: largeurLibelleEm(champ, devise),
    compatibleDemiColonne: compatibleDemiColonne(champ, devise),
  };
}
