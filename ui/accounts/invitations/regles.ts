// Invitation rules: codes, records, links, the check, the stored list and the merge with what
// the LAN server changed. Pure: the clock and the random source are arguments.
import type { DestinataireInvitation, Invitation, VerificationInvitation } from './types';

/** `meta` key of the invitation list. */
export const CLE_INVITATIONS = 'invitations_equipe';
/** Lifetime of an invitation: 15 minutes. */
export const DUREE_INVITATION_MS = 900_000;
/** The stored list keeps the newest invitations only. */
export const MAX_INVITATIONS = 30;
export const CHEMIN_REJOINDRE = '/rejoindre-equipe?invite=';

export const MESSAGES_INVITATION = {
  annulee: 'Cette invitation a été annulée.',
  consommee: 'Cette invitation a déjà été utilisée.',
  expiree: 'Cette invitation de 15 minutes a expiré. Demandez-en une nouvelle au propriétaire.',
  codeIncorrect: "Code d'invitation incorrect.",
} as const;

/** One unsigned 32-bit integer from the secure random source. */
export function tirageSecurise(): number {
  return crypto.getRandomValues(new Uint32Array(1))[0]!;
}

/** `genererCodeInvitation`: a drawn 32-bit number modulo 1000000, on six digits. */
export function genererCodeInvitation(tirer: () => number = tirageSecurise): string {
  return String(tirer() % 1_000_000).padStart(6, '0');
}

/** The base address without trailing slashes + the joining path + the code. */
export function lienInvitation(adresseBase: string, code: string): string {
  return adresseBase.replace(/\/+$/, '') + CHEMIN_REJOINDRE + code;
}

/** The expiry instant in ms: `expire_le_ms` when it is a number, else the `expire_le` text. */
export function expirationMs(inv: Partial<Invitation>): number {
  if (typeof inv.expire_le_ms === 'number' && Number.isFinite(inv.expire_le_ms)) return inv.expire_le_ms;
  const t = typeof inv.expire_le === 'string' ? Date.parse(inv.expire_le) : Number.NaN;
  return Number.isFinite(t) ? t : 0;
}

/** True while an invitation may still be used (not used, not cancelled, not out of time). */
export function invitationVivante(inv: Partial<Invitation>, maintenantMs: number): boolean {
  return inv.statut !== 'annulee' && inv.statut !== 'consommee' && maintenantMs <= expirationMs(inv);
}

/**
 * A fresh code that no live invitation of `liste` holds (a collision would make the owner's
 * check and the server's join pick the wrong invitation).
 */
export function codeLibre(liste: readonly Partial<Invitation>[], maintenantMs: number, tirer: () => number = tirageSecurise): string {
  const pris = new Set(liste.filter((i) => invitationVivante(i, maintenantMs)).map((i) => i.code));
  for (;;) {
    const code = genererCodeInvitation(tirer);
    if (!pris.has(code)) return code;
  }
}

/** `creerInvitation`: a new "active" invitation valid 15 minutes from `maintenantMs`. */
export function creerInvitation(
  destinataire: DestinataireInvitation,
  adresseBase: string,
  code: string,
  maintenantMs: number,
): Invitation {
  const expire = maintenantMs + DUREE_INVITATION_MS;
  return {
    code,
    collaborateur_id: destinataire.collaborateurId,
    identifiant: destinataire.identifiant,
    nom_complet: destinataire.nomComplet,
    telephone_whatsapp: destinataire.telephoneWhatsapp,
    lien_local: lienInvitation(adresseBase, code),
    cree_le: new Date(maintenantMs).toISOString(),
    expire_le: new Date(expire).toISOString(),
    expire_le_ms: expire,
    statut: 'active',
  };
}

/** `verifierInvitation`: status, then time, then code; the first failing rule gives the reason. */
export function verifierInvitation(inv: Partial<Invitation>, codeSaisi: string, maintenantMs: number): VerificationInvitation {
  if (inv.statut === 'annulee') return { valide: false, raison: MESSAGES_INVITATION.annulee };
  if (inv.statut === 'consommee') return { valide: false, raison: MESSAGES_INVITATION.consommee };
  if (maintenantMs > expirationMs(inv)) return { valide: false, raison: MESSAGES_INVITATION.expiree };
  if (inv.code !== codeSaisi.trim()) return { valide: false, raison: MESSAGES_INVITATION.codeIncorrect };
  return { valide: true };
}

/** The list with `inv` first, cut to the newest 30. */
export function ajouterInvitation(liste: readonly Invitation[], inv: Invitation): Invitation[] {
  return [inv, ...liste].slice(0, MAX_INVITATIONS);
}

/** A stored value read as an invitation list: anything but a list gives none; non-objects are dropped. */
export function normaliserInvitations(valeur: unknown): Invitation[] {
  if (!Array.isArray(valeur)) return [];
  return valeur.filter((v): v is Invitation => !!v && typeof v === 'object' && !Array.isArray(v) && typeof v.code === 'string');
}

/** Invitations as published: each one carries `expire_le_ms`. */
export function invitationsPubliees(liste: readonly Invitation[]): Invitation[] {
  return liste.map((inv) => (typeof inv.expire_le_ms === 'number' ? inv : { ...inv, expire_le_ms: expirationMs(inv) }));
}

/** How far along its life a status is; a merge never moves a status back. */
const RANG_STATUT: Record<string, number> = { active: 0, reservee: 1, expiree: 1, consommee: 2, annulee: 2 };
const rang = (statut: unknown): number => RANG_STATUT[String(statut)] ?? 0;

/**
 * The local list merged with the list the LAN server changed: matched by code, the status of
 * each local invitation moves forward to the server's when the server's is further along;
 * invitations created locally since the last publish stay, and the order and cap stay local.
 * An invitation the server knows and the local list does not (dropped out of the 30) is ignored.
 */
export function fusionnerInvitations(locales: readonly Invitation[], distantes: readonly Invitation[]): Invitation[] {
  const parCode = new Map<string, Invitation>();
  for (const d of distantes) if (!parCode.has(d.code)) parCode.set(d.code, d);
  return locales.map((l) => {
    const d = parCode.get(l.code);
    return d && rang(d.statut) > rang(l.statut) ? { ...l, statut: d.statut } : l;
  });
}
