// Pure rules of the quotes and invoices card: reading its two numbers as typed, and its messages.
import { VALIDITE_MAX_JOURS, VALIDITE_MIN_JOURS } from '../../records/structure/commercial';

export const MESSAGE_DEVIS_ENREGISTRE = 'Paramètres des devis et factures enregistrés.';
export const ERREUR_VALIDITE = `Validité : un nombre entier de jours, de ${VALIDITE_MIN_JOURS} à ${VALIDITE_MAX_JOURS}.`;
export const ERREUR_TAUX = 'Taux de TVA : un pourcentage supérieur à 0 et au plus 100 (par exemple 18 ou 18,9).';

/** A typed number: spaces dropped, a decimal comma read as a point; anything else is not a number. */
export function lireNombreSaisi(texte: string): number | null {
  const t = texte.replace(/[\s\u00A0\u202F]/g, '').replace(',', '.');
  if (!/^\d+(\.\d+)?$/.test(t)) return null;
  return Number(t);
}
