// From a CSV file's text to the records to write: cell values by field type, then computed
// fields and generated defaults. Nothing is validated: the import takes what the file holds.
import type { DefinitionChamp, DefinitionModule, ValeursFiche } from '../catalogue';
import { associerColonnes, choisirSeparateur, ErreurCsv, lireEnregistrements, retirerBom } from './lecture';
import { retirerProtection } from './protection';

/** An `entier` or `montant` cell: white space (no-break spaces included) removed, first comma
 * read as a decimal point; 0 when that is not a finite number. */
export function lireCelluleNombre(texte: string): number {
  const n = Number(texte.replace(/\s/g, '').replace(',', '.'));
  return Number.isFinite(n) ? n : 0;
}

const estNumerique = (champ: DefinitionChamp) => champ.type === 'entier' || champ.type === 'montant';

/** The values one data line gives: every mapped column that has a cell on the line. */
export function valeursDepuisCellules(colonnes: readonly (DefinitionChamp | undefined)[], cellules: readonly string[]): ValeursFiche {
  const valeurs: ValeursFiche = { est_exemple: false };
  colonnes.forEach((champ, i) => {
    const cellule = cellules[i];
    if (!champ || cellule === undefined) return;
    const texte = retirerProtection(cellule);
    valeurs[champ.cle] = estNumerique(champ) ? lireCelluleNombre(texte) : texte;
  });
  return valeurs;
}

const estVide = (v: unknown) => v === undefined || v === null || v === '';

/**
 * In field order: a computed field takes its formula's result; any other field left missing or
 * empty takes its generator's value (a fresh number, today's date) when it has one.
 */
export function completerFicheImportee(module: DefinitionModule, valeurs: ValeursFiche, maintenant: Date = new Date()): ValeursFiche {
  const fiche: ValeursFiche = { ...valeurs };
  for (const champ of module.champs) {
    if (champ.type === 'calcule' && champ.calcule) {
      const resultat = champ.calcule(fiche);
      fiche[champ.cle] = Number.isFinite(resultat) ? resultat : 0;
    } else if (champ.auto && estVide(fiche[champ.cle])) {
      fiche[champ.cle] = champ.auto(maintenant);
    }
  }
  return fiche;
}

export type LignesCsv = { vide: true } | { vide: false; lignes: ValeursFiche[] };

/**
 * Reads a whole file text (byte order mark allowed) into the values of its data lines, before
 * computed fields and generators. `vide` when fewer than two non-blank lines remain. Throws
 * ErreurCsv when quotes are left open or when no column title matches any field of the module
 * (such a file would otherwise create one blank record per line).
 */
export function lireLignesCsv(module: DefinitionModule, texteFichier: string): LignesCsv {
  const texte = retirerBom(texteFichier);
  const enregistrements = lireEnregistrements(texte, choisirSeparateur(texte));
  if (enregistrements.length < 2) return { vide: true };
  const [entetes, ...donnees] = enregistrements;
  const colonnes = associerColonnes(module, entetes!);
  if (!colonnes.some((c) => c !== undefined)) throw new ErreurCsv('Aucune colonne ne correspond au module.');
  return { vide: false, lignes: donnees.map((cellules) => valeursDepuisCellules(colonnes, cellules)) };
}
