// The CSV writer: UTF-8 with a byte order mark (so spreadsheets pick the right encoding), ";"
// between cells, CR LF between lines, full labels as the header, stored values as plain text.
import type { DefinitionChamp, DefinitionModule } from '../catalogue';
import { protegerFormule } from './protection';

export const BOM = '\uFEFF';
export const SEPARATEUR_EXPORT = ';';
export const FIN_DE_LIGNE = '\r\n';

/** Cells holding one of these are enclosed in double quotes. */
const A_ENTOURER = /[;"\r\n]/;

/** A number in plain decimal form: no grouping, no currency, never exponent notation. */
export function texteNombreCsv(n: number): string {
  if (!Number.isFinite(n)) return '';
  const simple = String(n);
  if (!/e/i.test(simple)) return simple;
  return n.toLocaleString('en-US', { useGrouping: false, maximumFractionDigits: 20 });
}

/** A stored value as exported text: missing values are empty, numbers in plain decimal form. */
export function texteValeurCsv(valeur: unknown): string {
  if (valeur === null || valeur === undefined) return '';
  if (typeof valeur === 'number') return texteNombreCsv(valeur);
  if (typeof valeur === 'string') return valeur;
  if (typeof valeur === 'object') return JSON.stringify(valeur);
  return String(valeur);
}

/** One cell: quoted when it holds ";", a double quote or a line break, inner quotes doubled. */
export function celluleCsv(texte: string): string {
  return A_ENTOURER.test(texte) ? `"${texte.replace(/"/g, '""')}"` : texte;
}

/** The exported cell of one field: numbers as they are, any text protected against formulas. */
export function celluleChamp(valeur: unknown): string {
  const texte = texteValeurCsv(valeur);
  // A stored number (amounts, counts, computed fields) is never a formula, even when negative.
  return celluleCsv(typeof valeur === 'number' ? texte : protegerFormule(texte));
}

function ligneCsv(champs: readonly DefinitionChamp[], valeurs: (champ: DefinitionChamp) => unknown): string {
  return champs.map((c) => celluleChamp(valeurs(c))).join(SEPARATEUR_EXPORT);
}

/**
 * The whole file text: byte order mark, the full labels of all the module's fields in definition
 * order, then one line per record with its stored values; no metadata column, no final line end.
 */
export function texteCsv(module: DefinitionModule, fiches: readonly unknown[]): string {
  const entete = ligneCsv(module.champs, (c) => c.libelle);
  const lignes = fiches.map((fiche) =>
    ligneCsv(module.champs, (c) =>
      fiche !== null && typeof fiche === 'object' && Object.prototype.hasOwnProperty.call(fiche, c.cle)
        ? (fiche as Record<string, unknown>)[c.cle]
        : undefined,
    ),
  );
  return BOM + [entete, ...lignes].join(FIN_DE_LIGNE);
}
