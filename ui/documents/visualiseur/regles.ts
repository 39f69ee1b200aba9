// The viewer's pure rules: sheet sizes, zoom steps and fit factors.
import type { Orientation } from '../types';

export const TAILLE_FEUILLE: Readonly<Record<Orientation, { largeur: number; hauteur: number }>> = {
  portrait: { largeur: 794, hauteur: 1123 },
  landscape: { largeur: 1123, hauteur: 794 },
};

export const ZOOM_MIN = 0.2;
export const ZOOM_MAX = 2;
const PAS_ZOOM = 0.12;
/** Smaller differences are ignored, so the fit does not oscillate with scroll bars. */
const ECART_MIN = 0.004;

export type ModeZoom = 'width' | 'page' | 'manual';

const borner = (f: number) => Math.min(ZOOM_MAX, Math.max(ZOOM_MIN, f));

export const zoomArriere = (f: number) => Math.max(ZOOM_MIN, Math.round((f - PAS_ZOOM) * 1000) / 1000);
export const zoomAvant = (f: number) => Math.min(ZOOM_MAX, Math.round((f + PAS_ZOOM) * 1000) / 1000);

/**
 * The factor after a size or content change: the fit of the mode (never above 100 %), or the
 * current factor in manual mode or when the fit differs by too little.
 */
export function facteurAjuste(
  mode: ModeZoom,
  actuel: number,
  scene: { largeur: number; hauteur: number },
  feuille: { largeur: number; hauteur: number },
): number {
  if (mode === 'manual') return actuel;
  const l = Math.max(240, scene.largeur - 20);
  const h = Math.max(240, scene.hauteur - 20);
  let cible = Math.min(1, l / feuille.largeur);
  if (mode === 'page') cible = Math.min(cible, h / feuille.hauteur);
  cible = borner(Math.round(cible * 10000) / 10000);
  return Math.abs(cible - actuel) > ECART_MIN ? cible : actuel;
}
