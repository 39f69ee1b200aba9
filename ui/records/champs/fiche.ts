// Display name of a record, used in titles, confirmations and the journal.
import { valeurDe } from '../catalogue/nombres';

const CLES_NOM = ['nom_complet', 'designation', 'numero_dossier'];
const PREFIXES_REFERENCE = ['numero', 'reference', 'code'];

/** Text of a stored value when it is text or a number, else ''. */
function texteDe(valeur: unknown): string {
  if (typeof valeur === 'string') return valeur.trim();
  if (typeof valeur === 'number' && Number.isFinite(valeur)) return String(valeur);
  return '';
}

/**
 * The record's name: its first non-empty `nom_complet`, `designation` or `numero_dossier`; else the
 * first non-empty property (in the record's order) whose key begins with numero, reference or
 * code; else its `id`.
 */
export function nomAffichageFiche(fiche: unknown): string {
  if (fiche === null || typeof fiche !== 'object') return '';
  for (const cle of CLES_NOM) {
    const texte = texteDe(valeurDe(fiche, cle));
    if (texte) return texte;
  }
  for (const [cle, valeur] of Object.entries(fiche)) {
    if (!PREFIXES_REFERENCE.some((p) => cle.startsWith(p))) continue;
    const texte = texteDe(valeur);
    if (texte) return texte;
  }
  return texteDe(valeurDe(fiche, 'id'));
}
