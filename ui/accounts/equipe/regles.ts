// Team-management rules: the collaborator form's checks, the new account, and the screen's texts.
import type { Compte, Role } from '../../records/db';
import { pinComplet } from '../pin';

export type RoleCollaborateur = Exclude<Role, 'proprietaire'>;

export const ROLES_COLLABORATEUR: readonly { role: RoleCollaborateur; libelle: string }[] = [
  { role: 'gestionnaire', libelle: 'Gestionnaire (écriture + suppression + audit)' },
  { role: 'operateur', libelle: 'Opérateur (saisie, sans suppression)' },
  { role: 'lecteur', libelle: 'Lecteur (consultation seule)' },
];

export const NOM_WIFI_DEFAUT = 'Wi-Fi Équipe';
export const LONGUEUR_MIN_MOT_DE_PASSE = 6;

export const MESSAGES_EQUIPE = {
  formulaireIncomplet:
    "Saisissez le nom complet, l'identifiant, un mot de passe initial (6 caractères min.) et un PIN initial à 6 chiffres.",
  identifiantExistant: 'Cet identifiant existe déjà sur cet appareil.',
  codeFormat: "Saisissez le code d'invitation à 6 chiffres.",
  codeIntrouvable: 'Aucun code d\'invitation correspondant trouvé sur cet appareil maître.',
  lienCopie: 'Lien d\'invitation exact copié dans le presse-papiers.',
  messageCopie: "Message d'invitation copié dans le presse-papiers.",
  collaborateurCree: (code: string) => `Collaborateur créé (premier accès protégé). Invitation ${code} valable 15 minutes prête.`,
  nouvelleInvitation: (nom: string, code: string) => `Nouvelle invitation 15 minutes générée pour ${nom} : code ${code}.`,
  revoque: (identifiant: string) => `Accès de ${identifiant} révoqué immédiatement.`,
  reactive: (identifiant: string) => `Compte ${identifiant} réactivé.`,
  codeValide: (code: string, nom: string, identifiant: string) =>
    `Invitation ${code} vérifiée et validée pour ${nom} (${identifiant}). Ce collaborateur peut se connecter.`,
  appareilRevoque: (libelle: string) => `Appareil « ${libelle} » déconnecté et révoqué immédiatement.`,
} as const;

export interface FormulaireCollaborateur {
  nom: string;
  identifiant: string;
  motDePasse: string;
  pin: string;
  role: RoleCollaborateur;
  telephone: string;
  nomWifi: string;
}

/** The refusal of the form, or null when the collaborator may be created. */
export function refusCollaborateur(f: FormulaireCollaborateur, comptes: readonly Pick<Compte, 'identifiant'>[]): string | null {
  if (f.nom.trim() === '' || f.identifiant.trim() === '' || f.motDePasse.length < LONGUEUR_MIN_MOT_DE_PASSE || !pinComplet(f.pin)) {
    return MESSAGES_EQUIPE.formulaireIncomplet;
  }
  const identifiant = identifiantNormalise(f.identifiant);
  if (comptes.some((c) => String(c.identifiant ?? '').toLowerCase() === identifiant)) return MESSAGES_EQUIPE.identifiantExistant;
  return null;
}

export const identifiantNormalise = (saisie: string): string => saisie.trim().toLowerCase();

/** A role from the list, `operateur` for anything else (the form's default). */
export function roleCollaborateur(valeur: unknown): RoleCollaborateur {
  return ROLES_COLLABORATEUR.some((r) => r.role === valeur) ? (valeur as RoleCollaborateur) : 'operateur';
}

/** The stored account of a new collaborator (hashes already computed with `sel`). */
export function compteCollaborateur(
  f: FormulaireCollaborateur,
  id: string,
  sel: string,
  pinHash: string,
  motDePasseHash: string,
  maintenantIso: string,
): Compte {
  const identifiant = identifiantNormalise(f.identifiant);
  return {
    id,
    identifiant,
    nom_affiche: identifiant,
    nom_complet: f.nom.trim(),
    role: roleCollaborateur(f.role),
    sel_hex: sel,
    pin_hash_hex: pinHash,
    mot_de_passe_hash_hex: motDePasseHash,
    actif: true,
    premier_acces: true,
    telephone_whatsapp: f.telephone.trim(),
    cree_le: maintenantIso,
  };
}

/** Hours, minutes and seconds of an instant in local time, "HH:MM:SS". */
export function heureComplete(instantMs: number): string {
  const d = new Date(instantMs);
  const p = (n: number) => String(n).padStart(2, '0');
  return `${p(d.getHours())}:${p(d.getMinutes())}:${p(d.getSeconds())}`;
}
