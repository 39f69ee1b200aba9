// A workbook that cannot be read: not a zip, not a spreadsheet, damaged, or past a limit.
export class ErreurClasseur extends Error {
  override name = 'ErreurClasseur';
}

/** A sheet with more rows than one import takes: refused before the rest is read. */
export class ErreurTropDeLignes extends ErreurClasseur {
  override name = 'ErreurTropDeLignes';
  constructor(readonly maximum: number) {
    super(`Plus de ${maximum} lignes.`);
  }
}

/** An archive past the zip limits (too many entries, parts shared or overlapping, too much to inflate): a bomb or a damaged file. */
export class ErreurLimiteClasseur extends ErreurClasseur {
  override name = 'ErreurLimiteClasseur';
}
