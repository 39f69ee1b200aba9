// The form's state and its transitions: opening a new or an edited record, changing a value.
import { genererUuid } from '../crypto/aleatoire';
import type { DefinitionModule, ValeursFiche } from '../catalogue/types';
import { baseDe, type BaseEcriture } from '../db';
import { erreursRestantes } from './validation';
import { valeursEdition, valeursNouvelle } from './valeurs';

export interface EtatFormulaire {
  valeurs: ValeursFiche;
  /** Id of the edited record; null when creating. */
  idEdite: string | null;
  /**
   * The version the form was opened on; null when creating. A save is made from it, whatever
   * the list shows by then: a newer version that came in meanwhile is another's change.
   */
  base: BaseEcriture | null;
  /** Creation instant of the edited record (kept when a collaborator sends the edit). */
  creeLeOrigine: unknown;
  erreurs: Record<string, string>;
  dirty: boolean;
  /** The unsaved-changes dialog is open. */
  dialogue: boolean;
  /**
   * Identity of this form's write. A repeated submit (double click, "Enregistrer" in the dialog
   * while a save runs) then replays the same operation instead of creating a second record.
   */
  jeton: { id: string; op: string };
}

function jetonNeuf(): EtatFormulaire['jeton'] {
  return { id: genererUuid(), op: genererUuid() };
}

export function formulaireNouveau(module: DefinitionModule, brouillon: ValeursFiche, maintenant?: Date): EtatFormulaire {
  return {
    valeurs: valeursNouvelle(module, brouillon, maintenant),
    idEdite: null,
    base: null,
    creeLeOrigine: undefined,
    erreurs: {},
    dirty: false,
    dialogue: false,
    jeton: jetonNeuf(),
  };
}

export function formulaireEdition(module: DefinitionModule, fiche: Record<string, unknown>): EtatFormulaire {
  return {
    valeurs: valeursEdition(module, fiche),
    idEdite: String(fiche.id ?? ''),
    base: baseDe(fiche),
    creeLeOrigine: fiche.cree_le,
    erreurs: {},
    dirty: false,
    dialogue: false,
    jeton: jetonNeuf(),
  };
}

/** A value changed: the form is dirty, and an error the change puts right goes away. */
export function avecValeur(module: DefinitionModule, etat: EtatFormulaire, cle: string, valeur: unknown): EtatFormulaire {
  const valeurs = { ...etat.valeurs, [cle]: valeur };
  return { ...etat, valeurs, erreurs: erreursRestantes(module, valeurs, etat.erreurs), dirty: true };
}
