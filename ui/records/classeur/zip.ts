// The zip container of a workbook, read with its limits checked before any work: how many
// directory entries, that no two entries share or overlap their data (each part is read once),
// and how many bytes the parts read may inflate to in all. A part is inflated in small steps
// and stopped as soon as it passes what it declared or what the budget leaves, so a small
// hostile file can neither hold the page for minutes nor fill its memory.
import { Inflate } from 'fflate';
import { ErreurClasseur, ErreurLimiteClasseur } from './erreur';

/** Directory entries an archive may have (an .xlsx has a few dozen). */
export const ENTREES_ZIP_MAX = 2_000;
/** Bytes all the parts read may inflate to, together. */
export const TAILLE_DECOMPRESSEE_MAX = 160 * 1024 * 1024;
/** Compressed bytes pushed to the inflater at a time: at most ~1000 times more come out. */
const PAS_INFLATION = 16 * 1024;

export interface EntreeZip {
  nom: string;
  methode: number;
  tailleCompressee: number;
  taille: number;
  /** Offset of the entry's local header. */
  position: number;
}

const u16 = (o: Uint8Array, i: number) => o[i]! | (o[i + 1]! << 8);
const u32 = (o: Uint8Array, i: number) => (o[i]! | (o[i + 1]! << 8) | (o[i + 2]! << 16) | (o[i + 3]! << 24)) >>> 0;
const decodeur = new TextDecoder();

/** The end-of-directory record, searched from the end (a comment of up to 64 KB may follow it). */
function finRepertoire(octets: Uint8Array): number {
  const debut = Math.max(0, octets.length - 22 - 0xffff);
  for (let i = octets.length - 22; i >= debut; i--) {
    if (octets[i] === 0x50 && octets[i + 1] === 0x4b && octets[i + 2] === 0x05 && octets[i + 3] === 0x06) return i;
  }
  throw new ErreurClasseur('Archive sans répertoire.');
}

/**
 * The archive's directory, refused when it has too many entries, an entry in ZIP64 form, two
 * entries of one name, or entries whose data overlap (one part listed many times).
 */
export function lireRepertoireZip(octets: Uint8Array): Map<string, EntreeZip> {
  const fin = finRepertoire(octets);
  const nombre = u16(octets, fin + 10);
  if (nombre > ENTREES_ZIP_MAX || u16(octets, fin + 8) > ENTREES_ZIP_MAX) {
    throw new ErreurLimiteClasseur(`Archive de plus de ${ENTREES_ZIP_MAX} entrées.`);
  }
  let i = u32(octets, fin + 16);
  const entrees = new Map<string, EntreeZip>();
  for (let n = 0; n < nombre; n++) {
    if (i + 46 > octets.length || u32(octets, i) !== 0x02014b50) throw new ErreurClasseur('Répertoire de l’archive endommagé.');
    const longueurNom = u16(octets, i + 28);
    const entree: EntreeZip = {
      nom: decodeur.decode(octets.subarray(i + 46, i + 46 + longueurNom)),
      methode: u16(octets, i + 10),
      tailleCompressee: u32(octets, i + 20),
      taille: u32(octets, i + 24),
      position: u32(octets, i + 42),
    };
    if (entree.tailleCompressee === 0xffffffff || entree.taille === 0xffffffff || entree.position === 0xffffffff) {
      throw new ErreurClasseur('Archive ZIP64 non prise en charge.');
    }
    if (entrees.has(entree.nom)) throw new ErreurLimiteClasseur(`Partie ${entree.nom} présente deux fois.`);
    entrees.set(entree.nom, entree);
    i += 46 + longueurNom + u16(octets, i + 30) + u16(octets, i + 32);
  }
  // Each entry's data must lie after the previous one's: entries sharing data are a bomb.
  const parPosition = [...entrees.values()].sort((a, b) => a.position - b.position);
  let finPrecedente = 0;
  for (const e of parPosition) {
    if (e.position < finPrecedente) throw new ErreurLimiteClasseur('Parties de l’archive qui se chevauchent.');
    finPrecedente = e.position + 30 + e.tailleCompressee;
  }
  return entrees;
}

/** Inflates parts against one budget shared by every part read from this archive. */
export class LecteurZip {
  private reste = TAILLE_DECOMPRESSEE_MAX;
  private readonly lues = new Set<string>();
  readonly entrees: Map<string, EntreeZip>;

  constructor(private readonly octets: Uint8Array) {
    this.entrees = lireRepertoireZip(octets);
  }

  /** Whether the parts named would fit the budget, by their declared sizes (checked before any inflating). */
  verifierBudget(noms: readonly string[]): void {
    const total = noms.reduce((s, nom) => s + (this.entrees.get(nom)?.taille ?? 0), 0);
    if (total > this.reste) throw new ErreurLimiteClasseur('Contenu décompressé trop volumineux.');
  }

  /**
   * The bytes of one part, or undefined when the archive has none of that name. Each part is
   * read once. `surMorceau` sees the bytes as they inflate and may throw to stop at once.
   */
  lire(nom: string, surMorceau?: (morceau: Uint8Array) => void): Uint8Array | undefined {
    const e = this.entrees.get(nom);
    if (!e) return undefined;
    if (this.lues.has(nom)) throw new ErreurLimiteClasseur(`Partie ${nom} lue deux fois.`);
    this.lues.add(nom);
    if (e.taille > this.reste) throw new ErreurLimiteClasseur('Contenu décompressé trop volumineux.');
    const o = this.octets;
    if (e.position + 30 > o.length || u32(o, e.position) !== 0x04034b50) throw new ErreurClasseur('Archive endommagée.');
    const debut = e.position + 30 + u16(o, e.position + 26) + u16(o, e.position + 28);
    const donnees = o.subarray(debut, debut + e.tailleCompressee);
    if (donnees.length !== e.tailleCompressee) throw new ErreurClasseur('Archive tronquée.');
    if (e.methode === 0) {
      surMorceau?.(donnees);
      this.reste -= donnees.length;
      return donnees.slice();
    }
    if (e.methode !== 8) throw new ErreurClasseur('Compression non prise en charge.');
    return this.inflater(donnees, e, surMorceau);
  }

  private inflater(donnees: Uint8Array, e: EntreeZip, surMorceau?: (morceau: Uint8Array) => void): Uint8Array {
    const sortie = new Uint8Array(e.taille);
    let ecrits = 0;
    const flux = new Inflate((morceau) => {
      // More than declared: the directory lies, which only a crafted file does.
      if (ecrits + morceau.length > e.taille) throw new ErreurLimiteClasseur(`Partie ${e.nom} plus grande que déclarée.`);
      surMorceau?.(morceau);
      sortie.set(morceau, ecrits);
      ecrits += morceau.length;
    });
    try {
      for (let i = 0; i < donnees.length; i += PAS_INFLATION) {
        flux.push(donnees.subarray(i, i + PAS_INFLATION), i + PAS_INFLATION >= donnees.length);
      }
    } catch (err) {
      throw err instanceof ErreurClasseur ? err : new ErreurClasseur('Archive illisible.');
    }
    if (ecrits !== e.taille) throw new ErreurClasseur(`Partie ${e.nom} tronquée.`);
    this.reste -= ecrits;
    return sortie;
  }
}
