// Computed fields: evaluated on a copy of the values, in field order, so each formula sees the
// results of the computed fields before it.
import { lireNombre } from './nombres';
import type { DefinitionModule, ValeursFiche } from './types';

/**
 * A copy of the values with every `calcule` field of the module recomputed. Used by the form on
 * every change and on save, by the CSV import for each row and by sample generation.
 * A non-object input counts as an empty record.
 */
export function evaluerChampsCalcules(module: DefinitionModule, valeurs: unknown): ValeursFiche {
  const copie: ValeursFiche =
    valeurs !== null && typeof valeurs === 'object' && !Array.isArray(valeurs) ? { ...(valeurs as ValeursFiche) } : {};
  for (const champ of module.champs) {
    if (champ.type !== 'calcule' || !champ.calcule) continue;
    const resultat = champ.calcule(copie);
    // A non-finite result would be stored as null by JSON: keep amounts readable.
    copie[champ.cle] = Number.isFinite(resultat) ? resultat : 0;
  }
  return copie;
}

/** The larger of 0 and a × b, operands read as numbers (empty or unreadable as 0). */
export function produitPositif(valeurs: Readonly<ValeursFiche>, a: string, b: string): number {
  return Math.max(0, lireNombre(valeurs[a]) * lireNombre(valeurs[b]));
}
