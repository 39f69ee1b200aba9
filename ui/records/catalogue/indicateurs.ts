// Building blocks of the indicator formulas. Each takes the list the workspace passes and never
// throws: entries that are not records are ignored, values are read as numbers (empty as 0).
import { lireNombre, valeurDe } from './nombres';

/** A status that no module offers; a record carrying it (from an import) is left out of money sums. */
export const STATUT_ANNULEE = 'Annulée';

function fichesDe(fiches: readonly unknown[]): object[] {
  if (!Array.isArray(fiches)) return [];
  return fiches.filter((f): f is object => f !== null && typeof f === 'object' && !Array.isArray(f));
}

/** Sum of a field over the records whose status is not "Annulée". */
export function sommeHorsAnnulees(cle: string): (fiches: readonly unknown[]) => number {
  return sommeHorsAnnuleesDe((f) => lireNombre(valeurDe(f, cle)));
}

/** Sum of what `lire` reads of each record whose status is not "Annulée". */
export function sommeHorsAnnuleesDe(lire: (fiche: object) => number): (fiches: readonly unknown[]) => number {
  return (fiches) => fichesDe(fiches).reduce((total, f) => (valeurDe(f, 'statut') === STATUT_ANNULEE ? total : total + lire(f)), 0);
}

/** Number of records whose status is exactly this text (case and accents included). */
export function nombreAvecStatut(statut: string): (fiches: readonly unknown[]) => number {
  return (fiches) => fichesDe(fiches).filter((f) => valeurDe(f, 'statut') === statut).length;
}

/** Number of records. */
export function nombreDeFiches(fiches: readonly unknown[]): number {
  return fichesDe(fiches).length;
}

/** Number of records matching a test. */
export function nombreSi(test: (fiche: object) => boolean): (fiches: readonly unknown[]) => number {
  return (fiches) => fichesDe(fiches).filter(test).length;
}
