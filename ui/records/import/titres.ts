// Column titles matched to fields the way people retype them: without regard to case, accents
// (composed or not), spaces, punctuation, a trailing colon or a parenthesised currency; by the
// field's key, its full label or its short label. And the header row found among the first rows
// as the one naming the most fields, so a title line above it ("Répertoire clients au
// 31/12/2025") does not refuse the file.
import type { DefinitionChamp, DefinitionModule } from '../catalogue/types';
import { libelleCourt } from '../champs/libelles';

/** Rows looked at for the header. */
export const LIGNES_ENTETE_CANDIDATES = 20;

/** A title reduced to its letters and digits, lower case, without accents. */
export function formeTitre(titre: string): string {
  return titre
    .normalize('NFD')
    .replace(/[\u0300-\u036f]/g, '')
    .toLowerCase()
    .replace(/[^a-z0-9]+/g, '');
}

/** The same without any parenthesised part ("Prix unitaire (FCFA)"). */
const sansParentheses = (titre: string) => formeTitre(titre.replace(/\([^)]*\)/g, ''));

/** Every form of a field's names a title may take. */
function formesChamp(champ: DefinitionChamp): Set<string> {
  const formes = [champ.cle, champ.libelle, libelleCourt(champ)].flatMap((t) => [formeTitre(t), sansParentheses(t)]);
  return new Set(formes.filter((f) => f !== ''));
}

/** Builds the matcher of a module: title → field, or undefined. Computed fields are never read from a file. */
export function correspondanceTitres(module: DefinitionModule): (titre: string) => DefinitionChamp | undefined {
  const index = new Map<string, DefinitionChamp>();
  for (const champ of module.champs) {
    if (champ.type === 'calcule') continue;
    for (const f of formesChamp(champ)) if (!index.has(f)) index.set(f, champ);
  }
  return (titre) => {
    const texte = titre.trim();
    if (texte === '') return undefined;
    return index.get(formeTitre(texte)) ?? index.get(sansParentheses(texte));
  };
}

/** For each title, the field it names; a field named twice keeps its first column. */
export function associerTitres(module: DefinitionModule, titres: readonly string[]): (string | null)[] {
  const trouver = correspondanceTitres(module);
  const pris = new Set<string>();
  return titres.map((t) => {
    const champ = trouver(t);
    if (!champ || pris.has(champ.cle)) return null;
    pris.add(champ.cle);
    return champ.cle;
  });
}

/**
 * Index of the header among the first rows: the row naming the most distinct fields (the first
 * of equals); null when no row names any.
 */
export function trouverLigneEntete(module: DefinitionModule, titresParLigne: readonly (readonly string[])[]): number | null {
  let meilleure: number | null = null;
  let score = 0;
  titresParLigne.slice(0, LIGNES_ENTETE_CANDIDATES).forEach((titres, i) => {
    const n = associerTitres(module, titres).filter((c) => c !== null).length;
    if (n > score) {
      score = n;
      meilleure = i;
    }
  });
  return meilleure;
}
