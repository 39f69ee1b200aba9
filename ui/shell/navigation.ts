// Navigation history and the back rule: pure functions over navigation entries.
import type { IdEcran } from './registre';

export interface EntreeNavigation {
  ecran: IdEcran;
  moduleId?: string;
  sousRubrique?: string;
}

/** The history keeps at most this many entries (oldest dropped first). */
export const HISTORIQUE_MAX = 40;

/** Two entries name the same destination; an absent module or sub-section counts as empty text. */
export function memeDestination(a: EntreeNavigation, b: EntreeNavigation): boolean {
  return a.ecran === b.ecran && (a.moduleId ?? '') === (b.moduleId ?? '') && (a.sousRubrique ?? '') === (b.sousRubrique ?? '');
}

function copie(entree: EntreeNavigation): EntreeNavigation {
  const c: EntreeNavigation = { ecran: entree.ecran };
  if (entree.moduleId !== undefined) c.moduleId = entree.moduleId;
  if (entree.sousRubrique !== undefined) c.sousRubrique = entree.sousRubrique;
  return c;
}

/** The history after leaving `courante` for `cible`. Never mutates its input. */
export function empilerHistorique(
  historique: readonly EntreeNavigation[],
  courante: EntreeNavigation,
  cible: EntreeNavigation,
  maximum: number = HISTORIQUE_MAX,
): EntreeNavigation[] {
  if (memeDestination(courante, cible)) return [...historique];
  const pile = [...historique, copie(courante)];
  return pile.length > maximum ? pile.slice(pile.length - maximum) : pile;
}

export interface ResultatRetour {
  precedent: EntreeNavigation | null;
  nouvellePile: EntreeNavigation[];
}

/** Where one step back leads from `courante`, and the history afterwards. */
export function resoudreRetour(historique: readonly EntreeNavigation[], courante: EntreeNavigation): ResultatRetour {
  if (historique.length > 0) {
    return { precedent: copie(historique[historique.length - 1]!), nouvellePile: historique.slice(0, -1) };
  }
  if (courante.sousRubrique) {
    const precedent: EntreeNavigation = { ecran: courante.ecran };
    if (courante.moduleId !== undefined) precedent.moduleId = courante.moduleId;
    return { precedent, nouvellePile: [] };
  }
  if (courante.ecran !== 'accueil') return { precedent: { ecran: 'accueil' }, nouvellePile: [] };
  return { precedent: null, nouvellePile: [] };
}
