// Money in and money out of a cash book. The direction of an operation comes from its type, as the
// module declares it; the indicator cards, the phone list's balance and the home charts all read
// it from here so that they agree.
import { STATUT_ANNULEE } from './indicateurs';
import { lireNombre, valeurDe } from './nombres';
import type { MouvementsCaisse, SensOperation } from './types';

/** The direction of one record, or null when its type is not one the module knows (an import). */
export function sensOperation(mouvements: MouvementsCaisse, fiche: unknown): SensOperation | null {
  const type = valeurDe(fiche, mouvements.champType);
  if (typeof type !== 'string') return null;
  return Object.prototype.hasOwnProperty.call(mouvements.sens, type) ? mouvements.sens[type]! : null;
}

/** The record's amount with its sign: positive in, negative out, 0 for an unknown type. */
export function montantSigne(mouvements: MouvementsCaisse, fiche: unknown): number {
  const sens = sensOperation(mouvements, fiche);
  if (sens === null) return 0;
  const montant = lireNombre(valeurDe(fiche, mouvements.champMontant));
  return sens === 'entree' ? montant : -montant;
}

export interface TotauxCaisse {
  encaissements: number;
  decaissements: number;
  /** Encaissements minus décaissements. */
  solde: number;
}

/**
 * Money in, money out and the balance over the records. Like every money sum, a cancelled record
 * is left out; so is a record whose type gives no direction. Entries that are not records are ignored.
 */
export function totauxCaisse(mouvements: MouvementsCaisse, fiches: readonly unknown[]): TotauxCaisse {
  let encaissements = 0;
  let decaissements = 0;
  if (Array.isArray(fiches)) {
    for (const fiche of fiches) {
      if (fiche === null || typeof fiche !== 'object' || Array.isArray(fiche)) continue;
      if (valeurDe(fiche, 'statut') === STATUT_ANNULEE) continue;
      const sens = sensOperation(mouvements, fiche);
      if (sens === null) continue;
      const montant = lireNombre(valeurDe(fiche, mouvements.champMontant));
      if (sens === 'entree') encaissements += montant;
      else decaissements += montant;
    }
  }
  return { encaissements, decaissements, solde: encaissements - decaissements };
}

/** The balance (money in minus money out) over the records. */
export function soldeCaisse(mouvements: MouvementsCaisse, fiches: readonly unknown[]): number {
  return totauxCaisse(mouvements, fiches).solde;
}
