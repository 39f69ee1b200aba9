// The first screenful of a module's list, kept between visits and reloads: the ids of its first
// rows in list order, its count line and its indicators, stamped with the store's generation
// (records/db). While the stamp holds, a module of 10,000 records shows its first rows, read by
// id, without waiting for the whole store to be read and sorted; the whole list follows and takes
// their place. Only the opening settings are kept: no search, every status, one sort.
import { ecrireCle, lireCle, stockageLocal, type Stockage } from '../../base/stockage';
import type { DefinitionModule, SensTri } from '../catalogue/types';
import {
  estExemple,
  FILTRE_TOUS,
  premieresFichesTriees,
  texteValeur,
  valeursIndicateurs,
  type Fiche,
  type ReglagesListe,
  type ValeurIndicateur,
} from './liste';

/** Rows kept: a tall window's first screen and the margin drawn below it. */
export const LIGNES_PREMIER_ECRAN = 60;
export const PREFIXE_PREMIER_ECRAN = 'quorix-premier-ecran-v1:';

export interface ResumePremierEcran {
  /** The store's generation when the list was read. */
  generation: string;
  colonneTri: string;
  sensTri: SensTri;
  /** Indicator texts carry the currency. */
  devise: string;
  /** Ids of the first rows, in list order. */
  ids: string[];
  /** Records in the whole list. */
  nombre: number;
  exemplesSeulement: boolean;
  indicateurs: ValeurIndicateur[];
}

const cleStockage = (table: string, formation: boolean) => `${PREFIXE_PREMIER_ECRAN}${table}|${formation ? 'formation' : 'reel'}`;

const estTexte = (v: unknown): v is string => typeof v === 'string';

/** A stored value read back, or undefined when it is not a summary (any field amiss). */
export function lireResume(v: unknown): ResumePremierEcran | undefined {
  if (v === null || typeof v !== 'object') return undefined;
  const r = v as Record<string, unknown>;
  const indicateursValides =
    Array.isArray(r.indicateurs) && r.indicateurs.every((i) => i !== null && typeof i === 'object' && estTexte(i.libelle) && estTexte(i.texte));
  if (
    !estTexte(r.generation) ||
    r.generation === '' ||
    !estTexte(r.colonneTri) ||
    (r.sensTri !== 'asc' && r.sensTri !== 'desc') ||
    !estTexte(r.devise) ||
    !Array.isArray(r.ids) ||
    !r.ids.every(estTexte) ||
    !Number.isSafeInteger(r.nombre) ||
    (r.nombre as number) < r.ids.length ||
    typeof r.exemplesSeulement !== 'boolean' ||
    !indicateursValides
  ) {
    return undefined;
  }
  return {
    generation: r.generation,
    colonneTri: r.colonneTri,
    sensTri: r.sensTri,
    devise: r.devise,
    ids: [...(r.ids as string[])],
    nombre: r.nombre as number,
    exemplesSeulement: r.exemplesSeulement,
    indicateurs: (r.indicateurs as ValeurIndicateur[]).map((i) => ({ libelle: i.libelle, texte: i.texte })),
  };
}

/** Whether the list shown with these settings and currency is the one the summary describes. */
export function resumeConvient(resume: ResumePremierEcran, reglages: ReglagesListe, devise: string): boolean {
  return (
    reglages.recherche.trim() === '' &&
    reglages.filtre === FILTRE_TOUS &&
    reglages.colonneTri === resume.colonneTri &&
    reglages.sensTri === resume.sensTri &&
    devise === resume.devise
  );
}

/** The summary of a whole visible list, or undefined when its settings are not kept (a search, a filter). */
export function resumer(
  visibles: readonly Fiche[],
  reglages: ReglagesListe,
  indicateurs: readonly ValeurIndicateur[],
  devise: string,
  generation: string,
): ResumePremierEcran | undefined {
  if (reglages.recherche.trim() !== '' || reglages.filtre !== FILTRE_TOUS) return undefined;
  return {
    generation,
    colonneTri: reglages.colonneTri,
    sensTri: reglages.sensTri,
    devise,
    ids: visibles.slice(0, LIGNES_PREMIER_ECRAN).map((f) => texteValeur(f.id)),
    nombre: visibles.length,
    exemplesSeulement: visibles.length > 0 && visibles.every(estExemple),
    indicateurs: indicateurs.map((i) => ({ libelle: i.libelle, texte: i.texte })),
  };
}

/**
 * A module's first screenful straight from a whole read of its store (records in any order), with
 * the summary that stands for the list until it is sorted: a first opening with no kept summary
 * draws its first rows without waiting for the whole sort. Undefined for settings not kept.
 */
export function premierEcranDeLecture(
  module: DefinitionModule,
  fiches: readonly Fiche[],
  reglages: ReglagesListe,
  devise: string,
  generation: string,
): { resume: ResumePremierEcran; premieres: Fiche[] } | undefined {
  if (reglages.recherche.trim() !== '' || reglages.filtre !== FILTRE_TOUS) return undefined;
  const premieres = premieresFichesTriees(module, fiches, reglages.colonneTri, reglages.sensTri, LIGNES_PREMIER_ECRAN);
  const resume = resumer(fiches, reglages, valeursIndicateurs(module, fiches, devise), devise, generation);
  return resume && { resume: { ...resume, ids: premieres.map((f) => texteValeur(f.id)) }, premieres };
}

/**
 * The first rows as read by id: kept only when every id was found once, in order (the stamp held,
 * so none can be missing; anything else means the summary is not to be trusted).
 */
export function premieresLignes(resume: ResumePremierEcran, lues: readonly (Fiche | undefined)[]): Fiche[] | undefined {
  if (lues.length !== resume.ids.length || new Set(resume.ids).size !== resume.ids.length) return undefined;
  const lignes: Fiche[] = [];
  for (let i = 0; i < lues.length; i++) {
    const f = lues[i];
    if (!f || texteValeur(f.id) !== resume.ids[i]) return undefined;
    lignes.push(f);
  }
  return lignes;
}

let stockage: () => Stockage | undefined = stockageLocal;
/** Tests give their own storage (the default is the page's localStorage). */
export function utiliserStockagePremierEcran(s: () => Stockage | undefined): void {
  stockage = s;
}

export function chargerResume(table: string, formation: boolean): ResumePremierEcran | undefined {
  const texte = lireCle(stockage(), cleStockage(table, formation));
  if (texte === null) return undefined;
  try {
    return lireResume(JSON.parse(texte));
  } catch {
    return undefined;
  }
}

export function garderResume(table: string, formation: boolean, resume: ResumePremierEcran): void {
  ecrireCle(stockage(), cleStockage(table, formation), JSON.stringify(resume));
}
