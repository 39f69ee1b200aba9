// The quote and invoice settings of the organisation identity, read as documents and forms use
// them: a usable validity, and the tax the agency bills (none unless it is subject to one).
import type { TaxeCampagne } from '../catalogue/campagnes';
import type { StructureOrganisme } from './structure';

export const VALIDITE_MIN_JOURS = 1;
export const VALIDITE_MAX_JOURS = 365;

/** The validity in days when it is a whole number from 1 to 365; otherwise null. */
export function lireValidite(v: unknown): number | null {
  return typeof v === 'number' && Number.isInteger(v) && v >= VALIDITE_MIN_JOURS && v <= VALIDITE_MAX_JOURS ? v : null;
}

/** A tax rate in percent above 0 and at most 100; otherwise null. */
export function lireTaux(v: unknown): number | null {
  return typeof v === 'number' && Number.isFinite(v) && v > 0 && v <= 100 ? v : null;
}

/** Days a new quote stays valid (30 when the setting is unusable). */
export function validiteDevisJours(s: Pick<StructureOrganisme, 'validiteDevisJours'>): number {
  return lireValidite(s.validiteDevisJours) ?? 30;
}

/** The tax a new campaign bills: the agency's when it is subject to one with a usable rate (none without an identity). */
export function taxeAgence(s: Pick<StructureOrganisme, 'assujettiTva' | 'tauxTva' | 'libelleTva'> | undefined): TaxeCampagne | null {
  const taux = lireTaux(s?.tauxTva);
  if (!s || s.assujettiTva !== true || taux === null) return null;
  return { libelle: (typeof s.libelleTva === 'string' && s.libelleTva.trim()) || 'TVA', taux };
}
