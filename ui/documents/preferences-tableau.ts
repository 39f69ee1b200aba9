// Table preferences per module (density, column and cell alignment triples), on this device
// ("quorix-table-align-v1"), and the resolution of one cell's effective triple.
import { alignementParDefaut, LIGNE_EN_TETE } from '../records/espace/alignement';
import { ecrireCle, stockageLocal, type Stockage } from '../base/stockage';
import { lireJson } from './orientations';
import type { AlignementH, AlignementV, Densite, TripletAlignement } from './types';
import { estObjet } from '../base/lecteurs';

export const CLE_PREFERENCES_TABLEAU = 'quorix-table-align-v1';
export { LIGNE_EN_TETE };
const SEPARATEUR = '::';

export interface PreferencesTableau {
  densiteGlobale: Densite;
  colonnes: Record<string, TripletAlignement>;
  cellules: Record<string, TripletAlignement>;
}

export interface TripletResolu {
  h: AlignementH;
  v: AlignementV;
  pad: Densite;
}

const H: readonly string[] = ['left', 'center', 'right'];
const V: readonly string[] = ['top', 'middle', 'bottom'];
const DENSITES: readonly string[] = ['compact', 'normal', 'confort'];

export const estDensite = (v: unknown): v is Densite => typeof v === 'string' && DENSITES.includes(v);

export function preferencesParDefaut(): PreferencesTableau {
  return { densiteGlobale: 'normal', colonnes: {}, cellules: {} };
}

/** Only valid members; undefined when none is left. */
export function normaliserTriplet(brut: unknown): TripletAlignement | undefined {
  if (!estObjet(brut)) return undefined;
  const t: TripletAlignement = {};
  if (typeof brut.h === 'string' && H.includes(brut.h)) t.h = brut.h as AlignementH;
  if (typeof brut.v === 'string' && V.includes(brut.v)) t.v = brut.v as AlignementV;
  if (estDensite(brut.pad)) t.pad = brut.pad;
  return t.h || t.v || t.pad ? t : undefined;
}

/** Keys that would reach the object prototype are never copied from stored values. */
const CLES_INTERDITES = new Set(['__proto__', 'constructor', 'prototype']);

function normaliserTable(brut: unknown): Record<string, TripletAlignement> {
  // No prototype: a key like "toString" is plain data.
  const r: Record<string, TripletAlignement> = Object.create(null);
  if (!estObjet(brut)) return r;
  for (const cle of Object.keys(brut)) {
    if (CLES_INTERDITES.has(cle)) continue;
    const t = normaliserTriplet(brut[cle]);
    if (t) r[cle] = t;
  }
  return r;
}

export function normaliserPreferences(brut: unknown): PreferencesTableau {
  if (!estObjet(brut)) return preferencesParDefaut();
  return {
    densiteGlobale: estDensite(brut.densiteGlobale) ? brut.densiteGlobale : 'normal',
    colonnes: normaliserTable(brut.colonnes),
    cellules: normaliserTable(brut.cellules),
  };
}

export const cleCellule = (ligne: string, cle: string) => ligne + SEPARATEUR + cle;

function lireCarte(stockage: Stockage | undefined): Record<string, unknown> {
  const brut = lireJson(stockage, CLE_PREFERENCES_TABLEAU);
  const carte: Record<string, unknown> = Object.create(null);
  if (!estObjet(brut)) return carte;
  for (const cle of Object.keys(brut)) if (!CLES_INTERDITES.has(cle)) carte[cle] = brut[cle];
  return carte;
}

export function lirePreferencesTableau(moduleId: string, stockage: Stockage | undefined = stockageLocal()): PreferencesTableau {
  return normaliserPreferences(lireCarte(stockage)[moduleId]);
}

/**
 * Normalises and stores one module's record (other modules untouched). When the ids of the
 * existing rows are given, cell triples of rows that no longer exist are dropped first, so that
 * deleted records do not pile up in storage for ever.
 */
export function enregistrerPreferencesTableau(
  moduleId: string,
  preferences: PreferencesTableau,
  idsExistants?: ReadonlySet<string>,
  stockage: Stockage | undefined = stockageLocal(),
): PreferencesTableau {
  const n = normaliserPreferences(preferences);
  if (idsExistants) n.cellules = oublierLignesDisparues(n.cellules, idsExistants);
  if (CLES_INTERDITES.has(moduleId)) return n;
  const carte = lireCarte(stockage);
  carte[moduleId] = n;
  ecrireCle(stockage, CLE_PREFERENCES_TABLEAU, JSON.stringify(carte));
  return n;
}

export function reinitialiserPreferencesTableau(moduleId: string, stockage: Stockage | undefined = stockageLocal()): PreferencesTableau {
  return enregistrerPreferencesTableau(moduleId, preferencesParDefaut(), undefined, stockage);
}

function oublierLignesDisparues(
  cellules: Record<string, TripletAlignement>,
  ids: ReadonlySet<string>,
): Record<string, TripletAlignement> {
  const r: Record<string, TripletAlignement> = Object.create(null);
  for (const [cle, t] of Object.entries(cellules)) {
    const i = cle.indexOf(SEPARATEUR);
    const ligne = i < 0 ? cle : cle.slice(0, i);
    if (ligne === LIGNE_EN_TETE || ids.has(ligne)) r[cle] = t;
  }
  return r;
}

// Pure updates.

export function avecDensite(p: PreferencesTableau, densite: Densite): PreferencesTableau {
  return { ...p, densiteGlobale: densite };
}

function fusionner(ancien: TripletAlignement | undefined, membres: TripletAlignement): TripletAlignement {
  return normaliserTriplet({ ...ancien, ...membres }) ?? {};
}

export function avecColonne(p: PreferencesTableau, cle: string, membres: TripletAlignement): PreferencesTableau {
  const colonnes = { ...p.colonnes, [cle]: fusionner(p.colonnes[cle], membres) };
  return { ...p, colonnes };
}

export function avecCellule(p: PreferencesTableau, ligne: string, cle: string, membres: TripletAlignement): PreferencesTableau {
  const k = cleCellule(ligne, cle);
  return { ...p, cellules: { ...p.cellules, [k]: fusionner(p.cellules[k], membres) } };
}

const propre = <T,>(table: Record<string, T>, cle: string): T | undefined =>
  Object.prototype.hasOwnProperty.call(table, cle) ? table[cle] : undefined;

/** The effective triple of one cell: its own, else its column's, else the defaults. */
export function resoudreAlignement(
  p: PreferencesTableau | undefined,
  ligne: string,
  cle: string,
  type: string,
): TripletResolu {
  const cellule = p ? propre(p.cellules, cleCellule(ligne, cle)) : undefined;
  const colonne = p ? propre(p.colonnes, cle) : undefined;
  return {
    h: cellule?.h ?? colonne?.h ?? alignementParDefaut(cle, type),
    v: cellule?.v ?? colonne?.v ?? 'middle',
    pad: cellule?.pad ?? colonne?.pad ?? p?.densiteGlobale ?? 'normal',
  };
}

export function nombrePersonnalisations(p: PreferencesTableau): number {
  return Object.keys(p.cellules).length + Object.keys(p.colonnes).length + (p.densiteGlobale !== 'normal' ? 1 : 0);
}
