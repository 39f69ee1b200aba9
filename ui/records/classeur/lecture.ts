// Reading the sheets of an .xlsx workbook into rows of typed cells. Only what a list needs is
// read: the sheets with their visibility, shared strings, number formats (to know a date, a time
// or a percentage from a number, and to show a number as the sheet shows it), cells and merged
// ranges. A formula is never evaluated: its cell gives the value the spreadsheet saved with it,
// and a formula saved without one says so. The zip's limits are checked before any work
// (zip.ts) and a sheet past the row limit stops being read at once.
import { strFromU8 } from 'fflate';
import { dateFrDepuisSerie } from './dates-serie';
import { ErreurClasseur, ErreurTropDeLignes } from './erreur';
import { affichageNombre, genreFormat, type GenreFormat } from './formats';
import { LecteurZip } from './zip';
import { decoderEchappementsOoxml, jetonsXml } from './xml';

export { ErreurClasseur, ErreurLimiteClasseur, ErreurTropDeLignes } from './erreur';

export type CelluleLue =
  | { type: 'texte'; texte: string }
  | {
      type: 'nombre';
      valeur: number;
      /** Its format shows a date: the day it stands for. */
      date?: string;
      /** What its format makes of it, when not a plain number: date, time, percentage, text. */
      format?: GenreFormat;
      /** The number as the sheet shows it, when its format changes that (leading zeros, a percentage, a time). */
      affichage?: string;
    }
  | { type: 'booleen'; valeur: boolean }
  /** A formula error saved in the cell (#DIV/0!, #N/A). */
  | { type: 'erreur'; texte: string }
  /** A formula saved without its value (a program that does not compute). */
  | { type: 'formule' };

export interface FeuilleLue {
  /** The name of the sheet read. */
  nom: string;
  /** How many sheets the workbook holds. */
  feuilles: number;
  /** Dates count from 1904 (old Mac workbooks). */
  systeme1904: boolean;
  /** Rows from the top of the sheet, each cell at its column index; holes are undefined. */
  lignes: (CelluleLue | undefined)[][];
}

export interface FeuilleClasseur {
  nom: string;
  /** Hidden or very hidden: templates keep their drop-down lists there. */
  cachee: boolean;
}

const ZIP_SIGNATURE = [0x50, 0x4b, 0x03, 0x04];
const OLE_SIGNATURE = [0xd0, 0xcf, 0x11, 0xe0];
const commencePar = (octets: Uint8Array, signature: number[]) => signature.every((o, i) => octets[i] === o);

/** The workbook format of Excel 97–2003 (.xls), which this reader does not read. */
export const estClasseurAncien = (octets: Uint8Array) => commencePar(octets, OLE_SIGNATURE);
export const estZip = (octets: Uint8Array) => commencePar(octets, ZIP_SIGNATURE);

function texteDe(zip: LecteurZip, chemin: string | undefined, surMorceau?: (morceau: Uint8Array) => void): string | undefined {
  if (!chemin) return undefined;
  const p = zip.lire(chemin, surMorceau);
  return p ? strFromU8(p) : undefined;
}

const CHEVRON = 0x3c;
const DEUX_POINTS = 0x3a;
const [R, O, W] = [0x72, 0x6f, 0x77];
const finDeNom = (o: number | undefined) => o === 0x20 || o === 0x3e || o === 0x2f || o === 0x09 || o === 0x0a || o === 0x0d;

/**
 * Counts row elements ("<row", "<x:row") in the bytes of a sheet as they inflate, and throws
 * ErreurTropDeLignes past `plafond`: a sheet of a million rows is refused after inflating the
 * first rows only, before any of it is parsed.
 */
function compteurDeLignes(plafond: number): (morceau: Uint8Array) => void {
  let n = 0;
  let reste = new Uint8Array(0);
  const examiner = (b: Uint8Array, debut: number, fin: number) => {
    for (let i = b.indexOf(R, debut); i >= 0 && i < fin; i = b.indexOf(R, i + 1)) {
      if (b[i + 1] === O && b[i + 2] === W && finDeNom(b[i + 3]) && (b[i - 1] === CHEVRON || b[i - 1] === DEUX_POINTS)) {
        if (++n > plafond) throw new ErreurTropDeLignes(plafond);
      }
    }
  };
  return (morceau) => {
    // The last 4 bytes of the previous piece joined to this one's first: a tag cut between two
    // pieces is seen once, there.
    if (reste.length > 0) {
      const joint = new Uint8Array(reste.length + Math.min(8, morceau.length));
      joint.set(reste);
      joint.set(morceau.subarray(0, 8), reste.length);
      examiner(joint, 1, reste.length + 1);
    }
    examiner(morceau, 1, morceau.length - 3);
    reste = morceau.slice(Math.max(0, morceau.length - 4));
  };
}

/** A relationship target as a path in the archive (relative to xl/, or absolute). */
function cheminCible(cible: string): string {
  if (cible.startsWith('/')) return cible.slice(1);
  const parties = ['xl'];
  for (const p of cible.split('/')) {
    if (p === '..') parties.pop();
    else if (p !== '.' && p !== '') parties.push(p);
  }
  return parties.join('/');
}

interface Classeur {
  feuilles: (FeuilleClasseur & { chemin: string })[];
  systeme1904: boolean;
  cheminTextes?: string;
  cheminStyles?: string;
}

function lireClasseur(xmlClasseur: string, xmlRelations: string): Classeur {
  const cibles = new Map<string, { type: string; cible: string }>();
  for (const j of jetonsXml(xmlRelations)) {
    if (j.genre === 'debut' && j.nom === 'Relationship' && j.attributs.Id && j.attributs.Target)
      cibles.set(j.attributs.Id, { type: j.attributs.Type ?? '', cible: cheminCible(j.attributs.Target) });
  }
  const feuilles: Classeur['feuilles'] = [];
  let systeme1904 = false;
  for (const j of jetonsXml(xmlClasseur)) {
    if (j.genre !== 'debut') continue;
    if (j.nom === 'workbookPr') systeme1904 = j.attributs.date1904 === '1' || j.attributs.date1904 === 'true';
    if (j.nom === 'sheet') {
      const relation = cibles.get(j.attributs.id ?? '');
      const cachee = j.attributs.state === 'hidden' || j.attributs.state === 'veryHidden';
      if (relation && /\/worksheet$/.test(relation.type)) feuilles.push({ nom: j.attributs.name ?? '', cachee, chemin: relation.cible });
    }
  }
  const parType = (fin: string) => [...cibles.values()].find((r) => r.type.endsWith(fin))?.cible;
  return { feuilles, systeme1904, cheminTextes: parType('/sharedStrings'), cheminStyles: parType('/styles') };
}

/** The texts of sharedStrings.xml, rich runs joined, phonetic guides left out. */
function lireTextesPartages(xml: string | undefined): string[] {
  if (!xml) return [];
  const textes: string[] = [];
  let courant: string[] | null = null;
  let dansT = false;
  let dansPhonetique = 0;
  for (const j of jetonsXml(xml)) {
    if (j.genre === 'debut') {
      if (j.nom === 'si') {
        courant = [];
        if (j.vide) textes.push('');
      } else if (j.nom === 'rPh') dansPhonetique += j.vide ? 0 : 1;
      else if (j.nom === 't' && !j.vide) dansT = true;
    } else if (j.genre === 'fin') {
      if (j.nom === 'si' && courant) {
        textes.push(decoderEchappementsOoxml(courant.join('')));
        courant = null;
      } else if (j.nom === 'rPh') dansPhonetique--;
      else if (j.nom === 't') dansT = false;
    } else if (dansT && courant && dansPhonetique === 0) courant.push(j.texte);
  }
  return textes;
}

/** For each cell style (cellXfs index), its number format's code (built-in ones by their id). */
function lireStyles(xml: string | undefined): (number | string)[] {
  if (!xml) return [];
  const formats = new Map<number, string>();
  const styles: (number | string)[] = [];
  let dansXfs = false;
  for (const j of jetonsXml(xml)) {
    if (j.genre === 'debut') {
      if (j.nom === 'numFmt') formats.set(Number(j.attributs.numFmtId), j.attributs.formatCode ?? '');
      else if (j.nom === 'cellXfs') dansXfs = !j.vide;
      else if (j.nom === 'xf' && dansXfs) {
        const id = Number(j.attributs.numFmtId ?? 0);
        styles.push(formats.get(id) ?? id);
      }
    } else if (j.genre === 'fin' && j.nom === 'cellXfs') dansXfs = false;
  }
  return styles;
}

/** 0-based column and row of a reference such as "AB12"; null when it is not one. */
export function positionReference(ref: string): { colonne: number; ligne: number } | null {
  const m = /^\$?([A-Za-z]{1,3})\$?(\d+)$/.exec(ref);
  if (!m) return null;
  let colonne = 0;
  for (const c of m[1]!.toUpperCase()) colonne = colonne * 26 + (c.charCodeAt(0) - 64);
  return { colonne: colonne - 1, ligne: Number(m[2]) - 1 };
}

interface Contexte {
  textes: string[];
  styles: (number | string)[];
  systeme1904: boolean;
}

function valeurCellule(type: string, brut: string | undefined, enLigne: string | undefined, style: number, ctx: Contexte, formule: boolean): CelluleLue | undefined {
  // A formula whose value was never saved: neither empty nor zero, and never today's date.
  // Some producers write it as an empty value (<v></v>); an empty text result (t="str") is a real one.
  if (formule && enLigne === undefined && (brut === undefined || (brut.trim() === '' && type !== 'str'))) return { type: 'formule' };
  switch (type) {
    case 'inlineStr':
      return enLigne === undefined ? undefined : { type: 'texte', texte: decoderEchappementsOoxml(enLigne) };
    case 's': {
      const texte = ctx.textes[Number(brut)];
      return texte === undefined ? undefined : { type: 'texte', texte };
    }
    case 'str':
      return brut === undefined ? undefined : { type: 'texte', texte: decoderEchappementsOoxml(brut) };
    case 'e':
      return brut === undefined ? undefined : { type: 'erreur', texte: brut.trim() };
    case 'b':
      return brut === undefined ? undefined : { type: 'booleen', valeur: brut.trim() === '1' };
    case 'd': {
      // An ISO date written as such (rare; some tools do it).
      if (brut === undefined) return undefined;
      const m = /^(\d{4})-(\d{2})-(\d{2})/.exec(brut.trim());
      return m ? { type: 'texte', texte: `${m[3]}/${m[2]}/${m[1]}` } : { type: 'texte', texte: brut };
    }
    default: {
      if (brut === undefined || brut.trim() === '') return undefined;
      const valeur = Number(brut);
      if (!Number.isFinite(valeur)) return { type: 'texte', texte: brut };
      const code = ctx.styles[style] ?? 0;
      const format = genreFormat(code);
      if (format === 'nombre') return { type: 'nombre', valeur };
      const date = format === 'date' || format === 'dateheure' ? dateFrDepuisSerie(valeur, ctx.systeme1904) : null;
      const affichage = affichageNombre(valeur, code, ctx.systeme1904);
      return { type: 'nombre', valeur, format, ...(date ? { date } : {}), ...(affichage !== undefined ? { affichage } : {}) };
    }
  }
}

/** Tokens read between two pauses: the page keeps answering while a large sheet is read. */
const JETONS_PAR_PAUSE = 40_000;
const pause = () => new Promise<void>((r) => setTimeout(r, 0));

/**
 * The cells of a worksheet, merged ranges filled down from their top cell. Stops with
 * ErreurTropDeLignes as soon as more than `lignesMax` rows hold a value.
 */
async function lireFeuille(xml: string, ctx: Contexte, lignesMax: number): Promise<(CelluleLue | undefined)[][]> {
  const lignes: (CelluleLue | undefined)[][] = [];
  let remplies = 0;
  let jetons = 0;
  let formule = false;
  const fusions: { c0: number; l0: number; c1: number; l1: number }[] = [];
  let ligne = -1;
  let colonne = -1;
  let cellule: { type: string; style: number; ref: { colonne: number; ligne: number } } | null = null;
  let brut: string[] | null = null;
  let enLigne: string[] | null = null;
  let dansValeur = false;
  let dansTexte = false;
  let dansPhonetique = 0;
  for (const j of jetonsXml(xml)) {
    if (++jetons % JETONS_PAR_PAUSE === 0) await pause();
    if (j.genre === 'debut') {
      switch (j.nom) {
        case 'f':
          if (cellule) formule = true;
          break;
        case 'row': {
          const r = Number(j.attributs.r);
          ligne = Number.isInteger(r) && r >= 1 ? r - 1 : ligne + 1;
          colonne = -1;
          break;
        }
        case 'c': {
          const pos = j.attributs.r ? positionReference(j.attributs.r) : null;
          colonne = pos ? pos.colonne : colonne + 1;
          cellule = { type: j.attributs.t ?? 'n', style: Number(j.attributs.s ?? 0), ref: { colonne, ligne: pos ? pos.ligne : ligne } };
          brut = null;
          enLigne = null;
          formule = false;
          if (j.vide) cellule = null;
          break;
        }
        case 'v':
          if (cellule && !j.vide) {
            dansValeur = true;
            brut = [];
          }
          break;
        case 'is':
          if (cellule) enLigne = [];
          break;
        case 'rPh':
          if (!j.vide) dansPhonetique++;
          break;
        case 't':
          if (enLigne && !j.vide) dansTexte = true;
          break;
        case 'mergeCell': {
          const [a, b] = (j.attributs.ref ?? '').split(':');
          const p0 = a ? positionReference(a) : null;
          const p1 = b ? positionReference(b) : p0;
          if (p0 && p1) fusions.push({ c0: p0.colonne, l0: p0.ligne, c1: p1.colonne, l1: p1.ligne });
          break;
        }
      }
    } else if (j.genre === 'fin') {
      if (j.nom === 'v') dansValeur = false;
      else if (j.nom === 't') dansTexte = false;
      else if (j.nom === 'rPh') dansPhonetique--;
      else if (j.nom === 'c' && cellule) {
        const valeur = valeurCellule(cellule.type, brut?.join(''), enLigne?.join(''), cellule.style, ctx, formule);
        if (valeur) {
          const ligneCellule = lignes[cellule.ref.ligne];
          if (!ligneCellule && ++remplies > lignesMax) throw new ErreurTropDeLignes(lignesMax);
          (ligneCellule ?? (lignes[cellule.ref.ligne] = []))[cellule.ref.colonne] = valeur;
        }
        cellule = null;
      }
    } else if (dansValeur && brut) brut.push(j.texte);
    else if (dansTexte && enLigne && dansPhonetique === 0) enLigne.push(j.texte);
  }
  // A merged range shows its top-left value over the whole range; in a list that means every
  // row of a range merged down (one client over several campaigns) carries the value. Across
  // columns the value stays in the first one, where its title is.
  for (const f of fusions) {
    const haut = lignes[f.l0]?.[f.c0];
    if (!haut) continue;
    for (let l = f.l0 + 1; l <= f.l1; l++) (lignes[l] ??= [])[f.c0] ??= haut;
  }
  return Array.from(lignes, (l) => l ?? []);
}

/** An opened workbook: its sheets listed, each read on demand. */
export interface ClasseurOuvert {
  feuilles: FeuilleClasseur[];
  systeme1904: boolean;
  /** Reads sheet `index`; refused past `lignesMax` rows holding a value. */
  lireFeuille(index: number, lignesMax?: number): Promise<FeuilleLue>;
}

/** No sheet is longer than this unless told otherwise (the rows of one import, and a few above them). */
export const LIGNES_FEUILLE_MAX = 100_100;

/**
 * Opens the workbook in `octets`: its directory checked against the zip limits, its sheet list
 * read. Throws ErreurClasseur when it cannot be read or passes a limit.
 */
export function ouvrirClasseur(octets: Uint8Array): ClasseurOuvert {
  if (!estZip(octets)) throw new ErreurClasseur("Ce fichier n'est pas une archive .xlsx.");
  try {
    const zip = new LecteurZip(octets);
    const xmlClasseur = texteDe(zip, 'xl/workbook.xml');
    const xmlRelations = texteDe(zip, 'xl/_rels/workbook.xml.rels');
    if (!xmlClasseur || !xmlRelations) throw new ErreurClasseur('Archive sans classeur.');
    const classeur = lireClasseur(xmlClasseur, xmlRelations);
    if (classeur.feuilles.length === 0) throw new ErreurClasseur('Classeur sans feuille de calcul.');
    let communs: Omit<Contexte, 'systeme1904'> | undefined;
    return {
      feuilles: classeur.feuilles.map(({ nom, cachee }) => ({ nom, cachee })),
      systeme1904: classeur.systeme1904,
      async lireFeuille(index, lignesMax = LIGNES_FEUILLE_MAX) {
        const feuille = classeur.feuilles[index];
        if (!feuille) throw new ErreurClasseur('Feuille introuvable.');
        try {
          // Texts and styles are read once for every sheet; the sheet's part before anything is inflated.
          zip.verifierBudget([feuille.chemin, ...(communs ? [] : [classeur.cheminTextes ?? '', classeur.cheminStyles ?? ''])]);
          communs ??= { textes: lireTextesPartages(texteDe(zip, classeur.cheminTextes)), styles: lireStyles(texteDe(zip, classeur.cheminStyles)) };
          const xmlFeuille = texteDe(zip, feuille.chemin, compteurDeLignes(lignesMax));
          if (!xmlFeuille) throw new ErreurClasseur('Feuille introuvable dans l’archive.');
          const lignes = await lireFeuille(xmlFeuille, { ...communs, systeme1904: classeur.systeme1904 }, lignesMax);
          return { nom: feuille.nom, feuilles: classeur.feuilles.length, systeme1904: classeur.systeme1904, lignes };
        } catch (e) {
          throw e instanceof ErreurClasseur ? e : new ErreurClasseur(e instanceof Error ? e.message : 'Classeur illisible.');
        }
      },
    };
  } catch (e) {
    throw e instanceof ErreurClasseur ? e : new ErreurClasseur(e instanceof Error ? e.message : 'Classeur illisible.');
  }
}

/** The first visible sheet of the workbook in `octets` (the first one when all are hidden). */
export async function lireClasseurXlsx(octets: Uint8Array): Promise<FeuilleLue> {
  const classeur = ouvrirClasseur(octets);
  const index = Math.max(0, classeur.feuilles.findIndex((f) => !f.cachee));
  return classeur.lireFeuille(index);
}
