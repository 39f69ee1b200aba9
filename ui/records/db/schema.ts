// The database layout: names, key paths and index lists are a stored format and never change.
import { IDENTIFIANT_APPLICATION } from '../../base/produit';

/** "quorix_" + the package identifier with every character other than an ASCII letter or digit replaced by "_". */
export function nomBaseDepuisIdentifiant(identifiant: string): string {
  return 'quorix_' + identifiant.replace(/[^A-Za-z0-9]/g, '_');
}

export const NOM_BASE = nomBaseDepuisIdentifiant(IDENTIFIANT_APPLICATION);
/** One schema version; opening creates whatever is missing, there is no upgrade step. */
export const VERSION_BASE = 1;

export interface DefinitionStore {
  nom: string;
  cle: string;
  index: readonly string[];
}

/** Module stores in catalogue order ("module1" to "module5"). */
export const TABLES_MODULES = [
  'campagnes_comm',
  'tarifs_comm',
  'stocks_supports',
  'clients_prestataires',
  'caisse_agence',
] as const;
export type TableModule = (typeof TABLES_MODULES)[number];

export function estTableModule(table: unknown): table is TableModule {
  return typeof table === 'string' && (TABLES_MODULES as readonly string[]).includes(table);
}

/**
 * Indexes of a module store: "id", "cree_le", "est_exemple", "est_formation", then the first
 * four list columns, without empty entries or repeats (first occurrence kept); the key "id" is
 * then left out because it is the key path.
 */
export function indexModule(colonnes: readonly string[]): string[] {
  const vus = new Set<string>();
  for (const nom of ['id', 'cree_le', 'est_exemple', 'est_formation', ...colonnes.slice(0, 4)]) {
    if (nom !== '') vus.add(nom);
  }
  vus.delete('id');
  return [...vus];
}

/** The first four list columns of each module, as the catalogue lists them. */
const PREMIERES_COLONNES: Record<TableModule, readonly string[]> = {
  campagnes_comm: ['numero_dossier', 'date_commande', 'nom_client', 'type_prestation'],
  tarifs_comm: ['code_offre', 'intitule_offre', 'pole_metier', 'prix_unitaire'],
  stocks_supports: ['code_support', 'designation', 'categorie_support', 'quantite_stock'],
  clients_prestataires: ['code_contact', 'nom_complet', 'profil_contact', 'telephone'],
  caisse_agence: ['numero_piece', 'date_operation', 'type_operation', 'libelle_operation'],
};

export const STORES: readonly DefinitionStore[] = [
  { nom: 'comptes', cle: 'id', index: ['identifiant', 'role', 'actif'] },
  { nom: 'parametres', cle: 'cle', index: [] },
  { nom: 'journal', cle: 'id', index: ['horodatage', 'action', 'cible'] },
  { nom: 'meta', cle: 'cle', index: [] },
  { nom: 'formation', cle: 'id', index: ['apprenant_id', 'module_id', 'etat'] },
  ...TABLES_MODULES.map((nom) => ({ nom, cle: 'id', index: indexModule(PREMIERES_COLONNES[nom]) })),
];

/** The seven record metadata keys (left out when two versions of a record are compared field by field). */
export const CLES_META_FICHE = [
  'id',
  'op_uuid',
  'cree_le',
  'modifie_le',
  'version_enregistrement',
  'est_exemple',
  'est_formation',
] as const;

/** `cle` of the meta entry holding the tombstone list. */
export const CLE_TOMBSTONES = 'tombstones_sync';
/** The tombstone list never holds more than this many entries. */
export const MAX_TOMBSTONES = 2000;
