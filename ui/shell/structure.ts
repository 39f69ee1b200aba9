// Organisation identity: the settings entry "structure", always read laid over its defaults.

export interface StructureOrganisme {
  nomOrganisme: string;
  niveaux: string[];
  paysCode: string;
  devise: string;
  mentionsDroite: string;
  villeSignature: string;
  signataireTitre: string;
  signataireNom: string;
  signataireFonction: string;
  afficherLogo: boolean;
  apposerSignature: boolean;
  apposerCachet: boolean;
  logoDataUrl?: string;
  signatureDataUrl?: string;
  cachetDataUrl?: string;
}

/** Key of the identity in the `parametres` store. */
export const CLE_STRUCTURE = 'structure';

export function structureParDefaut(): StructureOrganisme {
  return {
    nomOrganisme: 'Mon Entreprise',
    niveaux: [],
    paysCode: 'CG',
    devise: 'FCFA',
    mentionsDroite: 'République du Congo\nDevise : FCFA (XAF)',
    villeSignature: 'Brazzaville',
    signataireTitre: '',
    signataireNom: '',
    signataireFonction: 'Le Responsable',
    afficherLogo: false,
    apposerSignature: false,
    apposerCachet: false,
  };
}

/**
 * The defaults overwritten key by key by a stored (or received) value. Anything that is not a
 * plain object gives the defaults; an explicitly stored key wins, except `undefined`.
 */
export function fusionnerStructure(valeur: unknown): StructureOrganisme {
  const base = structureParDefaut();
  if (!valeur || typeof valeur !== 'object' || Array.isArray(valeur)) return base;
  const fusion: Record<string, unknown> = { ...base };
  for (const [cle, v] of Object.entries(valeur)) {
    if (v !== undefined) fusion[cle] = v;
  }
  return fusion as unknown as StructureOrganisme;
}
