// The form's state and its transitions: opening a new or an edited record, changing a value.
import { genererUuid } from '../crypto/aleatoire';
import type { DefinitionModule, ValeursFiche } from '../catalogue/types';
import type { TaxeCampagne } from '../catalogue/campagnes';
import { avecLignes, lignesSaisies, ligneVide } from './lignes';
import { erreursRestantes } from './validation';
import { valeursEdition, valeursNouvelle, versionDeBase } from './valeurs';

export interface EtatFormulaire {
  valeurs: ValeursFiche;
  /** Id of the edited record; null when creating. */
  idEdite: string | null;
  /** Version of the record when editing began; null when creating. */
  versionBase: number | null;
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

/**
 * A new record's form. `taxe`: the tax the agency bills; a new record that bills lines starts
 * with it, on one line (a draft keeps what it held).
 */
export function formulaireNouveau(module: DefinitionModule, brouillon: ValeursFiche, maintenant?: Date, taxe: TaxeCampagne | null = null): EtatFormulaire {
  let valeurs = valeursNouvelle(module, brouillon, maintenant);
  if (module.lignesFacturees === true && taxe && lignesSaisies(valeurs) === null && valeurs.taxe_devis === undefined) valeurs = avecLignes(valeurs, [ligneVide()], taxe);
  return {
    valeurs,
    idEdite: null,
    versionBase: null,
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
    versionBase: versionDeBase(fiche),
    creeLeOrigine: fiche.cree_le,
    erreurs: {},
    dirty: false,
    dialogue: false,
    jeton: jetonNeuf(),
  };
}

/** A value changed: the form is dirty, and an error the change puts right goes away. */
export function avecValeur(module: DefinitionModule, etat: EtatFormulaire, cle: string, valeur: unknown): EtatFormulaire {
  return avecValeurs(module, etat, { ...etat.valeurs, [cle]: valeur });
}

/** Several values changed together (a record's lines and the fields that follow them). */
export function avecValeurs(module: DefinitionModule, etat: EtatFormulaire, valeurs: ValeursFiche): EtatFormulaire {
  return { ...etat, valeurs, erreurs: erreursRestantes(module, valeurs, etat.erreurs), dirty: true };
}
