// Owner initialisation wizard: its draft, its checks and the organisation identity it builds.
import { structureParDefaut, type StructureOrganisme } from '../records/structure/structure';
import { ecrireCle, lireCle, stockageLocal, supprimerCle, type Stockage } from '../base/stockage';
import { pinComplet } from './pin';

/** localStorage key of the wizard draft (the PIN is never part of it). */
export const CLE_BROUILLON = 'quorix-assistant-draft-v1';

export interface BrouillonAssistant {
  etape: number;
  identifiant: string;
  nomOrganisme: string;
  paysCode: string;
  villeSignature: string;
  signataireNom: string;
  signataireFonction: string;
}

export const BROUILLON_DEFAUT: Readonly<BrouillonAssistant> = Object.freeze({
  etape: 1,
  identifiant: 'proprietaire',
  nomOrganisme: '',
  paysCode: 'CG',
  villeSignature: 'Brazzaville',
  signataireNom: '',
  signataireFonction: 'Le Directeur',
});

const CHAMPS_TEXTE = ['identifiant', 'nomOrganisme', 'paysCode', 'villeSignature', 'signataireNom', 'signataireFonction'] as const;

/** The defaults, replaced by every draft field of the right type; a bad draft is ignored. */
export function lireBrouillon(stockage: Stockage | undefined = stockageLocal()): BrouillonAssistant {
  const b: BrouillonAssistant = { ...BROUILLON_DEFAUT };
  const brut = lireCle(stockage, CLE_BROUILLON);
  if (brut === null) return b;
  let o: unknown;
  try {
    o = JSON.parse(brut);
  } catch {
    return b;
  }
  if (!o || typeof o !== 'object') return b;
  const r = o as Record<string, unknown>;
  // Only steps 1 and 2 exist; any other number would leave the wizard without a step shown.
  if (typeof r.etape === 'number' && (r.etape === 1 || r.etape === 2)) b.etape = r.etape;
  for (const champ of CHAMPS_TEXTE) {
    const v = r[champ];
    if (typeof v === 'string') b[champ] = v;
  }
  return b;
}

export function ecrireBrouillon(b: BrouillonAssistant, stockage: Stockage | undefined = stockageLocal()): void {
  const { etape, identifiant, nomOrganisme, paysCode, villeSignature, signataireNom, signataireFonction } = b;
  ecrireCle(stockage, CLE_BROUILLON, JSON.stringify({ etape, identifiant, nomOrganisme, paysCode, villeSignature, signataireNom, signataireFonction }));
}

export function supprimerBrouillon(stockage: Stockage | undefined = stockageLocal()): void {
  supprimerCle(stockage, CLE_BROUILLON);
}

export const MESSAGES_ASSISTANT = {
  identifiantVide: "L'identifiant Propriétaire est obligatoire.",
  pinInvalide: 'Le code PIN doit comporter exactement 6 chiffres.',
} as const;

/** The refusal of a submission, identifier first; null when it may proceed. */
export function refusAssistant(identifiant: string, pin: string): string | null {
  if (!identifiant.trim()) return MESSAGES_ASSISTANT.identifiantVide;
  if (!pinComplet(pin)) return MESSAGES_ASSISTANT.pinInvalide;
  return null;
}

/** The country fields the identity takes. */
export interface PaysIdentite {
  nom: string;
  code: string;
  devise: string;
  deviseAffichee: string;
}

/** The organisation identity the wizard stores, with its fallbacks for empty fields. */
export function structureDepuisAssistant(b: BrouillonAssistant, pays: PaysIdentite): StructureOrganisme {
  return {
    // The quote and invoice settings start at their defaults; the settings screen edits them.
    ...structureParDefaut(),
    nomOrganisme: b.nomOrganisme.trim() || 'Mon Entreprise',
    niveaux: [],
    paysCode: pays.code,
    devise: pays.deviseAffichee,
    mentionsDroite: `${pays.nom}\nDevise : ${pays.deviseAffichee} (${pays.devise})`,
    villeSignature: b.villeSignature.trim() || 'Brazzaville',
    signataireTitre: '',
    signataireNom: b.signataireNom.trim(),
    signataireFonction: b.signataireFonction.trim() || 'Le Responsable',
    afficherLogo: false,
    apposerSignature: false,
    apposerCachet: false,
  };
}
