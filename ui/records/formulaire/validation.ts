// Checks of a form before saving, field by field in definition order; the first failing rule
// gives the field's message, which names the field by its full label.
import { evaluerChampsCalcules } from '../catalogue/calculs';
import { nombreFini } from '../catalogue/nombres';
import type { DefinitionModule, ValeursFiche } from '../catalogue/types';
import { verifierDate } from '../dates/verification';
import { verifierLignes } from './lignes';

const texte = (v: unknown): string => (v === undefined || v === null ? '' : String(v)).trim();

export const messageObligatoire = (libelle: string): string => `Le champ « ${libelle} » est obligatoire.`;
export const messageNegatif = (libelle: string): string => `Le champ « ${libelle} » ne peut pas être négatif.`;

/** One message per failing field key; empty when the values may be saved. */
export function verifierValeurs(module: DefinitionModule, valeurs: ValeursFiche): Record<string, string> {
  const erreurs: Record<string, string> = {};
  for (const champ of module.champs) {
    const v = valeurs[champ.cle];
    const vide = texte(v) === '';
    if (champ.obligatoire && vide) {
      erreurs[champ.cle] = messageObligatoire(champ.libelle);
      continue;
    }
    if (vide) continue;
    if (champ.type === 'date') {
      const r = verifierDate(v);
      if (!r.valide) erreurs[champ.cle] = r.message ?? '';
    } else if (champ.type === 'entier' || champ.type === 'montant') {
      const n = nombreFini(v);
      if (n !== null && n < 0) erreurs[champ.cle] = messageNegatif(champ.libelle);
    }
  }
  return { ...erreurs, ...verifierLignes(module, valeurs) };
}

/**
 * The errors of the last save attempt that the values still deserve. A field the user has put
 * right loses its error at once; a field that is still wrong keeps one (with today's reason); no
 * error appears before the next save.
 */
export function erreursRestantes(
  module: DefinitionModule,
  valeurs: ValeursFiche,
  erreurs: Readonly<Record<string, string>>,
): Record<string, string> {
  const cles = Object.keys(erreurs);
  if (cles.length === 0) return {};
  const actuelles = verifierValeurs(module, evaluerChampsCalcules(module, valeurs));
  const restantes: Record<string, string> = {};
  for (const cle of cles) {
    const message = actuelles[cle];
    if (message !== undefined) restantes[cle] = message;
  }
  return restantes;
}
