// Form values: a new record's starting values (draft, then defaults) and an edited record's.
import { CLE_LIGNES_CAMPAGNE, CLE_TAXE_CAMPAGNE } from '../catalogue/campagnes';
import { dateDuJour } from '../catalogue/numeros';
import type { DefinitionChamp, DefinitionModule, ValeursFiche } from '../catalogue/types';
import { estObjet } from '../../base/lecteurs';

/** Empty for the form: missing, null or the empty string. */
export function valeurAbsente(v: unknown): boolean {
  return v === undefined || v === null || v === '';
}

/** Default of one field of a new record. */
export function valeurParDefaut(champ: DefinitionChamp, maintenant: Date = new Date()): unknown {
  if (champ.auto) return champ.auto(maintenant);
  if (champ.type === 'date') return dateDuJour(maintenant);
  if ((champ.type === 'select' || champ.type === 'statut') && champ.options && champ.options.length > 0) {
    return champ.options[0];
  }
  return '';
}

/** The draft's text read as a value object; anything else gives an empty object. */
export function lireTexteBrouillon(texte: string | null): ValeursFiche {
  if (texte === null) return {};
  try {
    const valeur: unknown = JSON.parse(texte);
    return estObjet(valeur) ? { ...valeur } : {};
  } catch {
    return {};
  }
}

/** Values of a new form: the draft's, then each missing field's default. */
export function valeursNouvelle(
  module: DefinitionModule,
  brouillon: ValeursFiche,
  maintenant: Date = new Date(),
): ValeursFiche {
  const valeurs: ValeursFiche = { ...brouillon };
  // A draft never carries an identity: a new form always creates a new record.
  delete valeurs.id;
  for (const champ of module.champs) {
    if (valeurAbsente(valeurs[champ.cle])) valeurs[champ.cle] = valeurParDefaut(champ, maintenant);
  }
  return valeurs;
}

/**
 * Values of an edited record: each field's stored value (empty when missing) and the id; a record
 * that bills lines also brings its lines and its tax, which the form edits.
 */
export function valeursEdition(module: DefinitionModule, fiche: Record<string, unknown>): ValeursFiche {
  const valeurs: ValeursFiche = {};
  for (const champ of module.champs) {
    const v = fiche[champ.cle];
    valeurs[champ.cle] = v === undefined || v === null ? '' : v;
  }
  if (module.lignesFacturees === true) {
    for (const cle of [CLE_LIGNES_CAMPAGNE, CLE_TAXE_CAMPAGNE]) if (fiche[cle] !== undefined) valeurs[cle] = fiche[cle];
  }
  valeurs.id = fiche.id;
  return valeurs;
}

/** The version an edit starts from: the stored one, or 1 when it is missing or unreadable. */
export function versionDeBase(fiche: Record<string, unknown>): number {
  const v = fiche.version_enregistrement;
  return typeof v === 'number' && Number.isFinite(v) && v >= 0 ? v : 1;
}
