// Names suggested while a text field is typed: the values the sources already hold, one per
// spelling that differs by more than accents, case or spaces, the first source first. Samples and
// practice records are not the agency's clients and are left out.
import { normaliserRecherche } from '../../base/recherche';

/** How many suggestions show at once. */
export const SUGGESTIONS_MAX = 8;

/** One source's records and the field that holds the name. */
export interface RecordsSource {
  fiches: readonly unknown[];
  cle: string;
}

/** The names the sources hold, each once (its first spelling kept), in source order. */
export function candidatsSuggestions(sources: readonly RecordsSource[]): string[] {
  const vus = new Set<string>();
  const noms: string[] = [];
  for (const { fiches, cle } of sources) {
    if (!Array.isArray(fiches)) continue;
    for (const f of fiches) {
      if (f === null || typeof f !== 'object' || Array.isArray(f)) continue;
      const fiche = f as Record<string, unknown>;
      if (fiche.est_exemple === true || fiche.est_formation === true) continue;
      const valeur = fiche[cle];
      if (typeof valeur !== 'string') continue;
      const nom = valeur.trim().replace(/\s+/g, ' ');
      const cleNom = normaliserRecherche(nom);
      if (cleNom === '' || vus.has(cleNom)) continue;
      vus.add(cleNom);
      noms.push(nom);
    }
  }
  return noms;
}

/**
 * The candidates matching what is typed (accents and case ignored): those starting with it first,
 * then those containing it, each group in candidate order; nothing for an empty entry or once the
 * entry is exactly a candidate.
 */
export function filtrerSuggestions(candidats: readonly string[], saisie: string, max = SUGGESTIONS_MAX): string[] {
  const cherche = normaliserRecherche(saisie).replace(/\s+/g, ' ');
  if (cherche === '') return [];
  const debut: string[] = [];
  const dedans: string[] = [];
  for (const nom of candidats) {
    const cle = normaliserRecherche(nom);
    if (cle === cherche && nom === saisie.trim()) return [];
    if (cle.startsWith(cherche)) debut.push(nom);
    else if (cle.includes(cherche)) dedans.push(nom);
  }
  return [...debut, ...dedans].slice(0, max);
}
