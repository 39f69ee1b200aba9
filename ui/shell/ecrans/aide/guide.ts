// What the help card of a module says, read from the module definition.
import type { DefinitionModule } from '../../../records/catalogue';

/** The first declared document's name, "Document A4" when the module declares none. */
export function documentAide(module: DefinitionModule): string {
  return module.documents[0]?.nom || 'Document A4';
}

/** Labels of the required fields; without any, the labels of the first four fields. */
export function champsAide(module: DefinitionModule): string[] {
  const requis = module.champs.filter((c) => c.obligatoire);
  return (requis.length > 0 ? requis : module.champs.slice(0, 4)).map((c) => c.libelle);
}

/** A tab's caption: the short name, else the name. */
export const libelleOnglet = (module: DefinitionModule): string => module.nomCourt || module.nom;
