// The module catalogue: the five business modules as data, in catalogue order (navigation,
// database stores, sample generation and backups all follow this order).
import { module1 } from './module1';
import { module2 } from './module2';
import { module3 } from './module3';
import { module4 } from './module4';
import { module5 } from './module5';
import type { DefinitionChamp, DefinitionModule } from './types';

export type {
  DefinitionChamp,
  DefinitionModule,
  DocumentModule,
  IdModule,
  Indicateur,
  MouvementsCaisse,
  SensOperation,
  SourceSuggestions,
  SensTri,
  TriDefaut,
  TypeChamp,
  ValeursFiche,
} from './types';
export { evaluerChampsCalcules } from './calculs';
export { montantSigne, sensOperation, soldeCaisse, totauxCaisse, type TotauxCaisse } from './caisse';
export { STATUT_ANNULEE } from './indicateurs';
export { lireNombre, nombreFini, valeurDe } from './nombres';
export { dateDuJour, generateurDateDuJour, generateurNumero, numeroGenere } from './numeros';
export { estEnAlerteStock } from './module3';
export { cleNom, contactDuClient, type ContactClient } from './contacts';
export {
  CLE_NUMERO_DEVIS,
  CLE_NUMERO_FACTURE,
  numerosEmis,
  suppressionCampagneRefusee,
  CLE_LIGNES_CAMPAGNE,
  CLE_TAXE_CAMPAGNE,
  designationCampagne,
  lignesAccordees,
  lignesCampagne,
  lignesStockees,
  montantLigne,
  quantiteEtPrix,
  reglementCampagne,
  taxeCampagne,
  totalFacture,
  totauxLignes,
  type LigneCampagne,
  type ReglementCampagne,
  type TaxeCampagne,
  type TotauxCampagne,
} from './campagnes';
export { module1, module2, module3, module4, module5 };

/** The ordered catalogue, "module1" to "module5". */
export const CATALOGUE: readonly DefinitionModule[] = Object.freeze([module1, module2, module3, module4, module5]);

/** The module with this id, or undefined. */
export function moduleParId(id: string): DefinitionModule | undefined {
  return CATALOGUE.find((m) => m.id === id);
}

/** The module whose database store (and list in snapshots, packages and backups) has this name. */
export function moduleParTable(table: string): DefinitionModule | undefined {
  return CATALOGUE.find((m) => m.table === table);
}

/** The module's field with this key, or undefined. */
export function champParCle(module: DefinitionModule, cle: string): DefinitionChamp | undefined {
  return module.champs.find((c) => c.cle === cle);
}

/** The module's status field: its first field of type `statut`. */
export function champStatut(module: DefinitionModule): DefinitionChamp | undefined {
  return module.champs.find((c) => c.type === 'statut');
}
