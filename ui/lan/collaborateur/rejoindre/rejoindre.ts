// The collaborator join screen's rules: the checks in their order, the reading of the main
// device's answers and the texts they show. Pure: the screen's hook (useRejoindreEquipe.ts) calls
// the LAN API and these decide what follows.
import { pinComplet } from '../../../accounts/pin';
import { texte } from '../../../base/lecteurs';
import type { ParametresConnexion } from '../api';

export const MINIMUM_MOT_DE_PASSE_COLLABORATEUR = 6;

export const TEXTE_CODE = "Saisissez le code d'invitation à 6 chiffres (valable 15 minutes) communiqué par le Propriétaire de l'appareil maître.";
export const ERREUR_CODE_FORMAT = "Saisissez le code d'invitation à 6 chiffres fourni par le Propriétaire.";
export const ERREUR_CODE_REFUSE = "Code d'invitation refusé par l'appareil maître.";
export const ERREUR_RESEAU_REJOINDRE = "Impossible de joindre l'appareil maître sur le réseau Wi-Fi local.";
export const ERREUR_IDENTIFIANT = 'Saisissez votre identifiant collaborateur.';
export const ERREUR_PIN = 'Saisissez votre code PIN à 6 chiffres.';
export const ERREUR_COMPTE_INTROUVABLE = "Compte collaborateur introuvable sur l'appareil maître.";
export const INFO_PREMIER_ACCES_DETECTE =
  'Premier accès détecté : définissez votre nouveau mot de passe personnel et votre nouveau PIN à 6 chiffres ci-dessous.';
export const ERREUR_MOT_DE_PASSE = 'Saisissez votre mot de passe.';
export const ERREUR_NOUVEAU_MDP_COURT = 'Votre nouveau mot de passe personnel doit contenir au moins 6 caractères.';
export const ERREUR_NOUVEAU_MDP_CONFIRMATION = 'La confirmation du nouveau mot de passe ne correspond pas.';
export const ERREUR_NOUVEAU_MDP_IDENTIQUE = 'Choisissez un mot de passe différent du mot de passe initial.';
export const ERREUR_NOUVEAU_PIN_FORMAT = 'Votre nouveau PIN personnel doit comporter exactement 6 chiffres.';
export const ERREUR_NOUVEAU_PIN_CONFIRMATION = 'La confirmation du nouveau PIN ne correspond pas.';
export const ERREUR_NOUVEAU_PIN_IDENTIQUE = 'Choisissez un PIN personnel différent du PIN initial.';
export const ERREUR_CONNEXION_REFUSEE = "Connexion refusée par l'appareil maître.";
export const ERREUR_RESEAU_CONNEXION = "Erreur de communication avec l'appareil maître sur le Wi-Fi local.";
/** A first access whose answer was lost: the main device already holds the new credentials. */
export const INFO_PREMIER_ACCES_DEJA_FAIT =
  "Votre premier accès est déjà enregistré sur l'appareil maître : connectez-vous avec votre nouveau mot de passe et votre nouveau PIN personnels.";

/** Check of the invitation tab: the message, or '' when the code may be sent. */
export function verifierCode(code: string): string {
  return /^\d{6}$/.test(code.trim()) ? '' : ERREUR_CODE_FORMAT;
}

export interface InvitationValidee {
  identifiant: string;
  nom: string;
  sel: string;
  aMotDePasse: boolean;
  premierAcces: boolean;
  info: string;
}

/** Reads the join answer: the validated invitation, or the error to show. */
export function lireInvitation(reponse: Record<string, unknown>): InvitationValidee | { erreur: string } {
  const identifiant = texte(reponse.identifiant);
  const sel = texte(reponse.sel_hex);
  if (reponse.ok !== true || !identifiant || !sel) return { erreur: texte(reponse.erreur) || ERREUR_CODE_REFUSE };
  const nom = texte(reponse.nom_complet) || identifiant;
  const premierAcces = reponse.premier_acces === true;
  return {
    identifiant,
    nom,
    sel,
    aMotDePasse: reponse.a_mot_de_passe === true,
    premierAcces,
    info: premierAcces
      ? `Invitation validée pour ${nom}. Connectez-vous et personnalisez immédiatement votre mot de passe et votre PIN.`
      : `Invitation validée pour ${nom}. Saisissez vos identifiants.`,
  };
}

/** The secrets typed on the account step. */
export interface Secrets {
  motDePasse: string;
  pin: string;
  nouveauMotDePasse: string;
  confirmationMotDePasse: string;
  nouveauPin: string;
  confirmationPin: string;
}

/** The sign-in as typed, with the account's flags as far as they are known. */
export interface SaisieConnexion extends Secrets {
  identifiant: string;
  aMotDePasse: boolean;
  premierAcces: boolean;
}

/** First checks of the sign-in tab, before any call. */
export function verifierIdentifiantEtPin(s: SaisieConnexion): string {
  if (!s.identifiant.trim().toLowerCase()) return ERREUR_IDENTIFIANT;
  if (!pinComplet(s.pin)) return ERREUR_PIN;
  return '';
}

/** Checks once the salt and the account's flags are known, in their order. */
export function verifierSecrets(s: SaisieConnexion): string {
  if (s.aMotDePasse && !s.motDePasse) return ERREUR_MOT_DE_PASSE;
  if (!s.premierAcces) return '';
  if (s.nouveauMotDePasse.length < MINIMUM_MOT_DE_PASSE_COLLABORATEUR) return ERREUR_NOUVEAU_MDP_COURT;
  if (s.confirmationMotDePasse !== s.nouveauMotDePasse) return ERREUR_NOUVEAU_MDP_CONFIRMATION;
  if (s.aMotDePasse && s.nouveauMotDePasse === s.motDePasse) return ERREUR_NOUVEAU_MDP_IDENTIQUE;
  if (!pinComplet(s.nouveauPin)) return ERREUR_NOUVEAU_PIN_FORMAT;
  if (s.confirmationPin !== s.nouveauPin) return ERREUR_NOUVEAU_PIN_CONFIRMATION;
  if (s.nouveauPin === s.pin) return ERREUR_NOUVEAU_PIN_IDENTIQUE;
  return '';
}

/** A first access still missing its new secrets, found by the salt lookup of a direct sign-in. */
export function personnalisationManquante(s: SaisieConnexion): boolean {
  return s.premierAcces && (!s.nouveauMotDePasse || !s.nouveauPin);
}

/** What the salt lookup tells of an account: its salt and flags, or the error to show. */
export interface CompteConnu {
  sel: string;
  aMotDePasse: boolean;
  premierAcces: boolean;
}

export function lireSel(reponse: Record<string, unknown>): CompteConnu | { erreur: string } {
  const sel = texte(reponse.sel_hex);
  if (reponse.ok !== true || !sel) return { erreur: texte(reponse.erreur) || ERREUR_COMPTE_INTROUVABLE };
  return { sel, aMotDePasse: reponse.a_mot_de_passe === true, premierAcces: reponse.premier_acces === true };
}

/**
 * After a first-access sign-in failed: the account as the main device now holds it when the first
 * access is already over there (the answer was lost after it took the new secrets), else null.
 */
export function premierAccesTermine(reponse: Record<string, unknown>): CompteConnu | null {
  const compte = lireSel(reponse);
  return 'erreur' in compte || compte.premierAcces ? null : compte;
}

/** What the login call is given: the secrets the account's flags ask for, and nothing more. */
export function parametresConnexion(s: SaisieConnexion, sel: string, codeInvite: string, libelleAppareil: string): ParametresConnexion {
  return {
    identifiant: s.identifiant.trim().toLowerCase(),
    sel,
    pin: s.pin,
    motDePasse: s.aMotDePasse ? s.motDePasse : '',
    codeInvite,
    nouveauPin: s.premierAcces ? s.nouveauPin : '',
    nouveauMotDePasse: s.premierAcces ? s.nouveauMotDePasse : '',
    libelleAppareil,
  };
}

/** The sign-in button's text. */
export function libelleBoutonConnexion(occupe: boolean, premierAcces: boolean): string {
  if (occupe) return 'Authentification sécurisée...';
  return premierAcces ? "Enregistrer mes accès et ouvrir l'application" : "Se connecter à l'équipe";
}

/** Whether the login answer opens a session (a token and an account). */
export function sessionOuverte(reponse: Record<string, unknown>): boolean {
  return reponse.ok === true && texte(reponse.token) !== '' && reponse.compte !== null && typeof reponse.compte === 'object';
}
