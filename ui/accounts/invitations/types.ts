// An invitation to join the owner's team: a six-digit code valid 15 minutes and the link of the
// LAN server's joining page.

export type StatutInvitation = 'active' | 'reservee' | 'consommee' | 'expiree' | 'annulee';

export interface Invitation {
  code: string;
  collaborateur_id: string;
  identifiant: string;
  nom_complet: string;
  telephone_whatsapp: string;
  lien_local: string;
  cree_le: string;
  expire_le: string;
  expire_le_ms: number;
  statut: StatutInvitation | string;
  [autre: string]: unknown;
}

/** The account facts an invitation is made for. */
export interface DestinataireInvitation {
  collaborateurId: string;
  identifiant: string;
  nomComplet: string;
  telephoneWhatsapp: string;
}

export interface VerificationInvitation {
  valide: boolean;
  raison?: string;
}
