// The collaborator join screen's rules: the checks in their order and the texts they show. Pure:
// the screen (RejoindreEquipe.tsx) calls the LAN client and these decide what follows.
import { pinComplet } from '../../accounts/pin';
import { texte } from '../../base/lecteurs';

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

export interface SaisieConnexion {
  identifiant: string;
  motDePasse: string;
  pin: string;
  nouveauMotDePasse: string;
  confirmationMotDePasse: string;
  nouveauPin: string;
  confirmationPin: string;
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

/** The login answer when it opens a session (token and account), else null. */
export function sessionOuverte(reponse: Record<string, unknown>): boolean {
  return reponse.ok === true && texte(reponse.token) !== '' && reponse.compte !== null && typeof reponse.compte === 'object';
}
