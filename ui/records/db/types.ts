// Shapes of what the database stores.

/** A module record: one property per field of its module plus the seven metadata keys. */
export interface FicheModule {
  id: string;
  op_uuid: string;
  cree_le: string;
  modifie_le: string;
  version_enregistrement: number;
  est_exemple: boolean;
  est_formation: boolean;
  [champ: string]: unknown;
}

/** What a caller hands to `ecrireFiche`: any part of a record. */
export type FichePartielle = Record<string, unknown>;

export interface Tombstone {
  table: string;
  id: string;
  deleted_at: string;
  deleted_by: string;
}

export interface EntreeJournal {
  id: string;
  horodatage: string;
  utilisateur: string;
  action: string;
  cible: string;
  details: string;
  hash_precedent: string;
  hash_courant: string;
}

export type Role = 'proprietaire' | 'gestionnaire' | 'operateur' | 'lecteur';

export interface Compte {
  id: string;
  identifiant: string;
  nom_affiche: string;
  nom_complet: string;
  role: Role;
  sel_hex: string;
  pin_hash_hex: string;
  mot_de_passe_hash_hex?: string;
  actif: boolean;
  premier_acces?: boolean;
  telephone_whatsapp?: string;
  cree_le: string;
  [autre: string]: unknown;
}

/** An entry of `parametres` or `meta`. */
export interface EntreeCleValeur<T = unknown> {
  cle: string;
  valeur: T;
}

/** A training result; its fields belong to the training feature. */
export interface ResultatFormation {
  id: string;
  apprenant_id?: string;
  module_id?: string;
  etat?: string;
  [autre: string]: unknown;
}
