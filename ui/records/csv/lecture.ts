// The CSV reader: line ends, separator choice, and splitting the text into records of trimmed
// cells. Pure text in, plain values out.

/** A file the reader cannot make sense of; the import reports it with its single message. */
export class ErreurCsv extends Error {
  override name = 'ErreurCsv';
}

/** The text without a leading byte order mark. */
export function retirerBom(texte: string): string {
  return texte.startsWith('\uFEFF') ? texte.slice(1) : texte;
}

export type Separateur = ';' | ',' | '\t';

/** Lone carriage returns (old Mac line ends) as line feeds; CR LF stays. */
export function normaliserFinsDeLigne(texte: string): string {
  return texte.includes('\r') ? texte.replace(/\r(?!\n)/g, '\n') : texte;
}

/** Lines looked at to choose the separator. */
const LIGNES_SEPARATEUR = 20;

/**
 * The separator of the file: of tab, ";" and ",", the one found the same number of times on
 * the most of the first lines (a title line above the header has none; commas inside amounts
 * or notes vary from line to line). Tab, then ";", on equal terms; "," when none is found.
 */
export function choisirSeparateur(texte: string): Separateur {
  const lignes = texte.split(/\r?\n|\r/).filter((l) => l.trim() !== '').slice(0, LIGNES_SEPARATEUR);
  let choisi: Separateur = ',';
  let meilleur = 0;
  for (const sep of ['\t', ';', ','] as const) {
    const comptes = lignes.map((l) => l.split(sep).length - 1).filter((n) => n > 0);
    const frequences = new Map<number, number>();
    for (const n of comptes) frequences.set(n, (frequences.get(n) ?? 0) + 1);
    const score = Math.max(0, ...frequences.values());
    if (score > meilleur) {
      meilleur = score;
      choisi = sep;
    }
  }
  return choisi;
}

/** A file with more records than the import takes: refused before the rest is read. */
export class ErreurTropDeLignesCsv extends ErreurCsv {
  constructor(readonly maximum: number) {
    super(`Plus de ${maximum} lignes.`);
  }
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

export interface OptionsLecture {
  /** Receives the line (from 1) each record starts on. */
  numeros?: number[];
  /** Past this many records, ErreurTropDeLignesCsv. */
  maximum?: number;
}

export function lireEnregistrements(texte: string, separateur: string, options: OptionsLecture = {}): string[][] {
  const { numeros, maximum = Infinity } = options;
  const enregistrements: string[][] = [];
  let ligne = 1;
  let debut = 1;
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
    if (significatif) {
      if (enregistrements.length >= maximum) throw new ErreurTropDeLignesCsv(maximum);
      enregistrements.push(cellules);
      numeros?.push(debut);
    }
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
        if (c === '\r') i++;
        ligne++;
      } else {
        finirEnregistrement();
        if (c === '\r') i++;
        ligne++;
        debut = ligne;
      }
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
