// The CSV reader: separator choice, splitting the text into records of trimmed cells, and
// matching header titles to the module's fields. Pure text in, plain values out.
import type { DefinitionChamp, DefinitionModule } from '../catalogue';
import { retirerProtection } from './protection';

/** A file the reader cannot make sense of; the import reports it with its single message. */
export class ErreurCsv extends Error {
  override name = 'ErreurCsv';
}

/** The text without a leading byte order mark. */
export function retirerBom(texte: string): string {
  return texte.startsWith('\uFEFF') ? texte.slice(1) : texte;
}

/** ";" when the first non-blank line holds one, otherwise ",". */
export function choisirSeparateur(texte: string): ';' | ',' {
  const premiere = texte.split(/\r?\n/).find((l) => l.trim() !== '') ?? '';
  return premiere.includes(';') ? ';' : ',';
}

const estBlanc = (c: string) => /\s/.test(c);

/**
 * Splits the text into records of cells. Outside quotes, the separator ends a cell and LF or
 * CR LF ends a record; a double quote opens quotes wherever it stands. Inside quotes, two double
 * quotes give one and a single one closes them. Every cell is trimmed; records that are empty or
 * only white space are dropped.
 *
 * Quotes opened at the start of a cell may span line breaks, which stay in the value: that is
 * how a multi-line note (and any spreadsheet's export of one) comes back as one record instead
 * of two broken ones. Quotes opened inside a cell end with their line. A quote that does not
 * close on its own line must close the cell cleanly (only white space, then the separator or a
 * line end) on a later line: otherwise, and when it is still open at the end of the text, the
 * file is unreadable (ErreurCsv) rather than silently swallowing the rows that follow.
 */
/** Only spaces or tabs from `i`, then the separator, a line end or the end of the text. */
function fermeLaCellule(texte: string, i: number, separateur: string): boolean {
  let j = i;
  while (texte[j] === ' ' || texte[j] === '\t') j++;
  const c = texte[j];
  return c === undefined || c === separateur || c === '\n' || (c === '\r' && texte[j + 1] === '\n');
}

export function lireEnregistrements(texte: string, separateur: string): string[][] {
  const enregistrements: string[][] = [];
  let cellules: string[] = [];
  let cellule = '';
  let entreGuillemets = false;
  let multiligne = false;
  /** The open quotes have crossed a line break. */
  let traverse = false;
  let significatif = false;

  const finirCellule = () => {
    cellules.push(cellule.trim());
    cellule = '';
  };
  const finirEnregistrement = () => {
    finirCellule();
    if (significatif) enregistrements.push(cellules);
    cellules = [];
    significatif = false;
    entreGuillemets = false;
  };

  for (let i = 0; i < texte.length; i++) {
    const c = texte[i]!;
    if (c === '\n' || (c === '\r' && texte[i + 1] === '\n')) {
      if (entreGuillemets && multiligne) {
        cellule += c === '\r' ? '\r\n' : '\n';
        traverse = true;
      } else finirEnregistrement();
      if (c === '\r') i++;
      continue;
    }
    if (!significatif && !estBlanc(c)) significatif = true;
    if (entreGuillemets) {
      if (c !== '"') cellule += c;
      else if (texte[i + 1] === '"') {
        cellule += '"';
        i++;
      } else {
        entreGuillemets = false;
        if (traverse && !fermeLaCellule(texte, i + 1, separateur)) throw new ErreurCsv('Guillemets mal refermés.');
      }
    } else if (c === '"') {
      entreGuillemets = true;
      multiligne = cellule.trim() === '';
      traverse = false;
    } else if (c === separateur) finirCellule();
    else cellule += c;
  }
  if (entreGuillemets && multiligne) throw new ErreurCsv('Guillemets non refermés en fin de fichier.');
  finirEnregistrement();
  return enregistrements;
}

/** The cells of one line (the same rules; an empty line gives one empty cell). */
export function analyserLigne(ligne: string, separateur: string): string[] {
  return lireEnregistrements(ligne, separateur)[0] ?? [''];
}

/** Comparable form of a title or label: composed accents (files from some systems decompose them), lower case. */
const formeComparable = (texte: string) => texte.normalize('NFC').toLowerCase();

/**
 * For each header cell, the module field whose key or full label equals it case-insensitively,
 * or undefined for a column no field knows (that column is ignored).
 */
export function associerColonnes(module: DefinitionModule, entetes: readonly string[]): (DefinitionChamp | undefined)[] {
  const champs = module.champs.map((c) => ({ c, cle: formeComparable(c.cle), libelle: formeComparable(c.libelle) }));
  return entetes.map((entete) => {
    const titre = formeComparable(retirerProtection(entete));
    return champs.find((x) => x.cle === titre || x.libelle === titre)?.c;
  });
}
