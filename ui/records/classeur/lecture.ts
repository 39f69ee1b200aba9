// Reading the first sheet of an .xlsx workbook into rows of typed cells. Only what a list needs
// is read: shared strings, number formats (to know a date from a number), cells and merged
// ranges. A formula is never evaluated: its cell gives the value the spreadsheet saved with it.
import { strFromU8, unzipSync, type UnzipFileInfo } from 'fflate';
import { dateFrDepuisSerie } from './dates-serie';
import { decoderEchappementsOoxml, jetonsXml } from './xml';

/** A workbook that cannot be read: not a zip, not a spreadsheet, or damaged. */
export class ErreurClasseur extends Error {
  override name = 'ErreurClasseur';
}

export type CelluleLue =
  | { type: 'texte'; texte: string }
  | { type: 'nombre'; valeur: number; /** Its format shows a date: the day it stands for. */ date?: string }
  | { type: 'booleen'; valeur: boolean };

export interface FeuilleLue {
  /** The name of the sheet read (the workbook's first). */
  nom: string;
  /** How many sheets the workbook holds. */
  feuilles: number;
  /** Dates count from 1904 (old Mac workbooks). */
  systeme1904: boolean;
  /** Rows from the top of the sheet, each cell at its column index; holes are undefined. */
  lignes: (CelluleLue | undefined)[][];
}

/** An uncompressed part larger than this is refused (a small zip can hold a huge sheet). */
export const TAILLE_MAX_PARTIE = 256 * 1024 * 1024;

const ZIP_SIGNATURE = [0x50, 0x4b, 0x03, 0x04];
const OLE_SIGNATURE = [0xd0, 0xcf, 0x11, 0xe0];
const commencePar = (octets: Uint8Array, signature: number[]) => signature.every((o, i) => octets[i] === o);

/** The workbook format of Excel 97–2003 (.xls), which this reader does not read. */
export const estClasseurAncien = (octets: Uint8Array) => commencePar(octets, OLE_SIGNATURE);
export const estZip = (octets: Uint8Array) => commencePar(octets, ZIP_SIGNATURE);

function extraire(octets: Uint8Array, chemins: readonly string[]): Record<string, Uint8Array> {
  const voulus = new Set(chemins);
  try {
    return unzipSync(octets, {
      filter(f: UnzipFileInfo) {
        if (!voulus.has(f.name)) return false;
        if (f.originalSize > TAILLE_MAX_PARTIE) throw new ErreurClasseur(`Partie ${f.name} trop volumineuse.`);
        return true;
      },
    });
  } catch (e) {
    throw e instanceof ErreurClasseur ? e : new ErreurClasseur('Archive illisible.');
  }
}

const texteDe = (parties: Record<string, Uint8Array>, chemin: string) => {
  const p = parties[chemin];
  return p ? strFromU8(p) : undefined;
};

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
  feuilles: { nom: string; chemin: string }[];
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
      if (relation && /\/worksheet$/.test(relation.type)) feuilles.push({ nom: j.attributs.name ?? '', chemin: relation.cible });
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

// Built-in number formats that show a date or a time.
const FORMATS_DATE_INTEGRES = new Set([14, 15, 16, 17, 18, 19, 20, 21, 22, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 45, 46, 47, 50, 51, 52, 53, 54, 55, 56, 57, 58]);

/** A format code shows a date when, outside quotes, escapes and brackets, it has day, month or year codes. */
export function formatEstDate(code: string): boolean {
  const nu = code
    .replace(/"[^"]*"/g, '')
    .replace(/\\./g, '')
    .replace(/\[[^\]]*\]/g, '')
    .split(';')[0]!;
  return /[dmyDMY]/.test(nu) && !/^general$/i.test(nu.trim());
}

/** For each cell style (cellXfs index), whether it shows a date. */
function lireStylesDate(xml: string | undefined): boolean[] {
  if (!xml) return [];
  const formats = new Map<number, string>();
  const styles: boolean[] = [];
  let dansXfs = false;
  for (const j of jetonsXml(xml)) {
    if (j.genre === 'debut') {
      if (j.nom === 'numFmt') formats.set(Number(j.attributs.numFmtId), j.attributs.formatCode ?? '');
      else if (j.nom === 'cellXfs') dansXfs = !j.vide;
      else if (j.nom === 'xf' && dansXfs) {
        const id = Number(j.attributs.numFmtId ?? 0);
        const code = formats.get(id);
        styles.push(code !== undefined ? formatEstDate(code) : FORMATS_DATE_INTEGRES.has(id));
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
  stylesDate: boolean[];
  systeme1904: boolean;
}

function valeurCellule(type: string, brut: string | undefined, enLigne: string | undefined, style: number, ctx: Contexte): CelluleLue | undefined {
  switch (type) {
    case 'inlineStr':
      return enLigne === undefined ? undefined : { type: 'texte', texte: decoderEchappementsOoxml(enLigne) };
    case 's': {
      const texte = ctx.textes[Number(brut)];
      return texte === undefined ? undefined : { type: 'texte', texte };
    }
    case 'str':
    case 'e':
      return brut === undefined ? undefined : { type: 'texte', texte: decoderEchappementsOoxml(brut) };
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
      const date = ctx.stylesDate[style] ? dateFrDepuisSerie(valeur, ctx.systeme1904) : null;
      return date ? { type: 'nombre', valeur, date } : { type: 'nombre', valeur };
    }
  }
}

/** The cells of a worksheet, merged ranges filled down from their top cell. */
function lireFeuille(xml: string, ctx: Contexte): (CelluleLue | undefined)[][] {
  const lignes: (CelluleLue | undefined)[][] = [];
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
    if (j.genre === 'debut') {
      switch (j.nom) {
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
        const valeur = valeurCellule(cellule.type, brut?.join(''), enLigne?.join(''), cellule.style, ctx);
        if (valeur) (lignes[cellule.ref.ligne] ??= [])[cellule.ref.colonne] = valeur;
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

/** The first sheet of the workbook in `octets`. Throws ErreurClasseur when it cannot be read. */
export function lireClasseurXlsx(octets: Uint8Array): FeuilleLue {
  if (!estZip(octets)) throw new ErreurClasseur("Ce fichier n'est pas une archive .xlsx.");
  const meta = extraire(octets, ['xl/workbook.xml', 'xl/_rels/workbook.xml.rels']);
  const xmlClasseur = texteDe(meta, 'xl/workbook.xml');
  const xmlRelations = texteDe(meta, 'xl/_rels/workbook.xml.rels');
  if (!xmlClasseur || !xmlRelations) throw new ErreurClasseur('Archive sans classeur.');
  try {
    const classeur = lireClasseur(xmlClasseur, xmlRelations);
    const premiere = classeur.feuilles[0];
    if (!premiere) throw new ErreurClasseur('Classeur sans feuille de calcul.');
    const chemins = [premiere.chemin, classeur.cheminTextes, classeur.cheminStyles].filter((c): c is string => !!c);
    const parties = extraire(octets, chemins);
    const xmlFeuille = texteDe(parties, premiere.chemin);
    if (!xmlFeuille) throw new ErreurClasseur('Feuille introuvable dans l’archive.');
    const ctx: Contexte = {
      textes: lireTextesPartages(classeur.cheminTextes ? texteDe(parties, classeur.cheminTextes) : undefined),
      stylesDate: lireStylesDate(classeur.cheminStyles ? texteDe(parties, classeur.cheminStyles) : undefined),
      systeme1904: classeur.systeme1904,
    };
    return { nom: premiere.nom, feuilles: classeur.feuilles.length, systeme1904: classeur.systeme1904, lignes: lireFeuille(xmlFeuille, ctx) };
  } catch (e) {
    throw e instanceof ErreurClasseur ? e : new ErreurClasseur(e instanceof Error ? e.message : 'Classeur illisible.');
  }
}
