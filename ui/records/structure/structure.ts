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
  // What quotes and invoices state besides the header: how to reach and identify the agency,
  // how to pay it, for how long a quote holds, and the tax it bills when it is subject to one.
  /** Address and phone, one item a line. */
  coordonneesAgence: string;
  /** Trade register number. */
  rccm: string;
  /** Tax identification number. */
  niu: string;
  /** Bank, account and RIB, one item a line. */
  coordonneesBancaires: string;
  /** Mobile Money numbers, one a line ("MTN MoMo : 06 …"). */
  numerosMobileMoney: string;
  conditionsPaiement: string;
  /** Days a quote stays valid from its first issue. */
  validiteDevisJours: number;
  /** The agency bills a tax on top of its prices (off by default). */
  assujettiTva: boolean;
  /** Its rate in percent. */
  tauxTva: number;
  libelleTva: string;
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
    coordonneesAgence: '',
    rccm: '',
    niu: '',
    coordonneesBancaires: '',
    numerosMobileMoney: '',
    conditionsPaiement: 'Acompte de 50 % à la commande, solde à la livraison.',
    validiteDevisJours: 30,
    assujettiTva: false,
    tauxTva: 18,
    libelleTva: 'TVA',
  };
}

/** Image fields: a base64 data URL of a PNG or JPEG image (what the PDF builder can print). */
const CHAMPS_IMAGES = ['logoDataUrl', 'signatureDataUrl', 'cachetDataUrl'] as const;
const IMAGE_VALIDE = /^data:image\/(?:png|jpeg);base64,[A-Za-z0-9+/]+={0,2}$/;

export function estImageValide(v: unknown): v is string {
  return typeof v === 'string' && IMAGE_VALIDE.test(v);
}

/**
 * The defaults overwritten key by key by a stored (or received: backup, LAN) value, each known
 * field checked: a value of the wrong type keeps the default, `niveaux` keeps its texts only, an
 * image that is not a PNG or JPEG data URL is dropped. Anything that is not a plain object gives
 * the defaults; other keys pass unchanged.
 */
export function fusionnerStructure(valeur: unknown): StructureOrganisme {
  const base = structureParDefaut();
  if (!valeur || typeof valeur !== 'object' || Array.isArray(valeur)) return base;
  const fusion: Record<string, unknown> = { ...base };
  for (const [cle, v] of Object.entries(valeur)) {
    if (v === undefined) continue;
    const defaut = (base as unknown as Record<string, unknown>)[cle];
    if ((CHAMPS_IMAGES as readonly string[]).includes(cle)) {
      if (estImageValide(v)) fusion[cle] = v;
    } else if (cle === 'niveaux') {
      if (Array.isArray(v)) fusion[cle] = v.filter((x): x is string => typeof x === 'string');
    } else if (defaut === undefined || typeof v === typeof defaut) {
      fusion[cle] = v;
    }
  }
  return fusion as unknown as StructureOrganisme;
}
