// Orientation remembered per kind of document, on this device ("quorix-doc-orientation-v1").
import { ecrireCle, lireCle, stockageLocal, supprimerCle, type Stockage } from '../base/stockage';
import type { Orientation, TypeOrientation } from './types';

export const CLE_ORIENTATIONS = 'quorix-doc-orientation-v1';

export interface PreferencesOrientation {
  fiche: Orientation;
  liste: Orientation;
  vierge: Orientation;
  contrat: Orientation;
  derniere: Orientation;
}

const CHAMPS: readonly (keyof PreferencesOrientation)[] = ['fiche', 'liste', 'vierge', 'contrat', 'derniere'];

export function orientationRecommandee(type: TypeOrientation | 'derniere'): Orientation {
  return type === 'liste' || type === 'vierge' ? 'landscape' : 'portrait';
}

export function estOrientation(v: unknown): v is Orientation {
  return v === 'portrait' || v === 'landscape';
}

export function orientationsRecommandees(): PreferencesOrientation {
  return { fiche: 'portrait', liste: 'landscape', vierge: 'landscape', contrat: 'portrait', derniere: 'portrait' };
}

/** Each field kept when valid, else its recommended default. */
export function normaliserOrientations(brut: unknown): PreferencesOrientation {
  const r = orientationsRecommandees();
  if (!brut || typeof brut !== 'object' || Array.isArray(brut)) return r;
  for (const champ of CHAMPS) {
    const v = Object.prototype.hasOwnProperty.call(brut, champ) ? (brut as Record<string, unknown>)[champ] : undefined;
    if (estOrientation(v)) r[champ] = v;
  }
  return r;
}

function lireJson(stockage: Stockage | undefined, cle: string): unknown {
  const texte = lireCle(stockage, cle);
  if (texte === null) return undefined;
  try {
    return JSON.parse(texte);
  } catch {
    return undefined;
  }
}

export function lireOrientations(stockage: Stockage | undefined = stockageLocal()): PreferencesOrientation {
  return normaliserOrientations(lireJson(stockage, CLE_ORIENTATIONS));
}

export function orientationPour(type: TypeOrientation, stockage: Stockage | undefined = stockageLocal()): Orientation {
  return lireOrientations(stockage)[type];
}

export function memoriserOrientation(
  type: TypeOrientation,
  orientation: Orientation,
  stockage: Stockage | undefined = stockageLocal(),
): PreferencesOrientation {
  const r = lireOrientations(stockage);
  const o = estOrientation(orientation) ? orientation : orientationRecommandee(type);
  r[type] = o;
  r.derniere = o;
  ecrireCle(stockage, CLE_ORIENTATIONS, JSON.stringify(r));
  return r;
}

/** The settings' message once the recommended orientations are back. */
export const MESSAGE_ORIENTATIONS_RETABLIES =
  'Orientations recommandées rétablies (Portrait pour fiches, Paysage pour états et fiches vierges).';

export function retablirOrientations(stockage: Stockage | undefined = stockageLocal()): PreferencesOrientation {
  supprimerCle(stockage, CLE_ORIENTATIONS);
  return orientationsRecommandees();
}

export { lireJson };
