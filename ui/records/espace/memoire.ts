// List memory: per module id, the list settings and scroll position, kept in memory for the life
// of the page (never stored), so returning to a module shows its list as it was left.
import type { SensTri } from '../catalogue/types';

export interface MemoireListe {
  recherche: string;
  filtre: string;
  colonneTri: string;
  sensTri: SensTri | '';
  defilement: number;
}

const memoires = new Map<string, MemoireListe>();

export function lireMemoire(moduleId: string): MemoireListe | undefined {
  const m = memoires.get(moduleId);
  return m ? { ...m } : undefined;
}

export function memoriserListe(moduleId: string, partiel: Partial<MemoireListe>): void {
  const actuelle = memoires.get(moduleId) ?? { recherche: '', filtre: 'TOUS', colonneTri: '', sensTri: '', defilement: 0 };
  memoires.set(moduleId, { ...actuelle, ...partiel });
}

/** Forgets every module's memory (tests). */
export function oublierMemoires(): void {
  memoires.clear();
}

/** List settings on opening a module: its memory, else (and for an empty sort) the module's defaults. */
export function reglagesInitiaux(
  module: { triDefaut?: { colonne?: string; sens?: SensTri } },
  memoire: MemoireListe | undefined,
): { recherche: string; filtre: string; colonneTri: string; sensTri: SensTri } {
  const colonneDefaut = module.triDefaut?.colonne ?? '';
  const sensDefaut: SensTri = module.triDefaut?.sens ?? 'desc';
  return {
    recherche: memoire?.recherche ?? '',
    filtre: memoire?.filtre || 'TOUS',
    colonneTri: memoire?.colonneTri || colonneDefaut,
    sensTri: memoire?.sensTri || sensDefaut,
  };
}
