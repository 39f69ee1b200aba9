// Team-management operations on the main device: create a collaborator with an invitation,
// invite again, revoke or reactivate, check a code by hand. Each one stores its changes and its
// journal entry in one transaction; refusals are values with the screen's texts.
import { genererSelHex, genererUuid, hacherSecret } from '../../records/crypto';
import { lireComptes, lireEtEcrire, type Compte, type LectureLot, type PlanLot } from '../../records/db';
import {
  ajouterInvitation,
  codeLibre,
  creerInvitation,
  ecritureInvitations,
  lireInvitationsDans,
  retenirInvitations,
  verifierInvitation,
  type Invitation,
} from '../invitations';
import { MESSAGES_EQUIPE, compteCollaborateur, refusCollaborateur, type FormulaireCollaborateur } from './regles';

export type ResultatEquipe = { ok: true; message: string; invitation?: Invitation } | { ok: false; message: string };

/** Who acts: the current account's identifier, "proprietaire" without one. */
export const auteurJournal = (courant: Pick<Compte, 'identifiant'> | null | undefined): string =>
  courant?.identifiant || 'proprietaire';

/** The invitation for `compte`, put first in the list (30 kept), read inside a batch. */
async function inviterDans(l: LectureLot, compte: Compte, adresseBase: string, maintenantMs: number): Promise<Invitation[]> {
  const liste = await lireInvitationsDans(l);
  const invitation = creerInvitation(
    {
      collaborateurId: compte.id,
      identifiant: compte.identifiant,
      nomComplet: compte.nom_complet,
      telephoneWhatsapp: compte.telephone_whatsapp ?? '',
    },
    adresseBase,
    codeLibre(liste, maintenantMs),
    maintenantMs,
  );
  return ajouterInvitation(liste, invitation);
}

type Refus = { refus: string };
/** A refusal decided inside a batch: nothing is written. */
const refus = (message: string): PlanLot<Refus> => ({ resultat: { refus: message } });

let creationEnCours: Promise<ResultatEquipe> | null = null;

/**
 * Creates a collaborator and its first invitation. One at a time: the two hashes take about a
 * second, and a second click meanwhile gets the same answer instead of a second account.
 */
export function creerCollaborateur(
  f: FormulaireCollaborateur,
  courant: Compte | null,
  adresseBase: string,
  maintenant: () => number = Date.now,
): Promise<ResultatEquipe> {
  if (creationEnCours) return creationEnCours;
  creationEnCours = creer(f, courant, adresseBase, maintenant).finally(() => {
    creationEnCours = null;
  });
  return creationEnCours;
}

async function creer(f: FormulaireCollaborateur, courant: Compte | null, adresseBase: string, maintenant: () => number): Promise<ResultatEquipe> {
  const comptesAvant = await lireComptes();
  const refusAvant = refusCollaborateur(f, comptesAvant);
  if (refusAvant) return { ok: false, message: refusAvant };
  const sel = genererSelHex(16);
  // Hashed before the transaction opens: awaiting WebCrypto inside it would let it commit.
  const [pinHash, motDePasseHash] = await Promise.all([hacherSecret(f.pin, sel), hacherSecret(f.motDePasse, sel)]);
  const compte = compteCollaborateur(f, genererUuid(), sel, pinHash, motDePasseHash, new Date(maintenant()).toISOString());

  const resultat = await lireEtEcrire<Refus | { refus?: undefined; liste: Invitation[] }>(['comptes', 'meta'], async (l) => {
    // Checked again inside the transaction: another tab may have created it during the hashing.
    const refusTardif = refusCollaborateur(f, await l.entrees<Compte>('comptes'));
    if (refusTardif) return refus(refusTardif);
    const liste = await inviterDans(l, compte, adresseBase, maintenant());
    return {
      entrees: [{ store: 'comptes', entree: compte }, ecritureInvitations(liste)],
      journal: [{ utilisateur: auteurJournal(courant), action: 'AJOUT_COLLABORATEUR', cible: compte.identifiant, details: compte.role }],
      resultat: { liste },
    };
  });
  if (resultat.refus !== undefined) return { ok: false, message: resultat.refus };
  retenirInvitations(resultat.liste);
  const invitation = resultat.liste[0]!;
  return { ok: true, message: MESSAGES_EQUIPE.collaborateurCree(invitation.code), invitation };
}

/** "Inviter (15 min)": a new invitation for an existing collaborator. */
export async function inviterCollaborateur(compte: Compte, adresseBase: string, maintenant: () => number = Date.now): Promise<ResultatEquipe> {
  const liste = await lireEtEcrire(['meta'], async (l) => {
    const nouvelle = await inviterDans(l, compte, adresseBase, maintenant());
    return { entrees: [ecritureInvitations(nouvelle)], resultat: nouvelle };
  });
  retenirInvitations(liste);
  const invitation = liste[0]!;
  return { ok: true, message: MESSAGES_EQUIPE.nouvelleInvitation(compte.nom_complet, invitation.code), invitation };
}

/** "Révoquer" / "Réactiver": flips `actif` of a collaborator (never the owner). */
export async function basculerActivation(compteId: string, courant: Compte | null): Promise<ResultatEquipe> {
  return lireEtEcrire<ResultatEquipe>(['comptes'], async (l) => {
    const compte = await l.entree<Compte>('comptes', compteId);
    if (!compte || compte.role === 'proprietaire') return { resultat: { ok: false, message: 'Compte introuvable.' } };
    const actif = compte.actif !== true;
    return {
      entrees: [{ store: 'comptes', entree: { ...compte, actif } }],
      journal: [
        {
          utilisateur: auteurJournal(courant),
          action: actif ? 'REACTIVATION_COLLAB' : 'REVOCATION_COLLAB',
          cible: compte.identifiant,
          details: String(compte.role ?? ''),
        },
      ],
      resultat: { ok: true, message: actif ? MESSAGES_EQUIPE.reactive(compte.identifiant) : MESSAGES_EQUIPE.revoque(compte.identifiant) },
    };
  });
}

/** The owner's check of a code by hand: a valid invitation becomes "consommee". */
export async function validerCodeInvitation(saisie: string, maintenant: () => number = Date.now): Promise<ResultatEquipe> {
  const code = saisie.trim();
  if (!/^\d{6}$/.test(code)) return { ok: false, message: MESSAGES_EQUIPE.codeFormat };
  const resultat = await lireEtEcrire<Refus | { refus?: undefined; liste: Invitation[]; invitation: Invitation }>(['meta'], async (l) => {
    const liste = await lireInvitationsDans(l);
    const position = liste.findIndex((i) => i.code === code);
    if (position < 0) return refus(MESSAGES_EQUIPE.codeIntrouvable);
    const invitation = liste[position]!;
    const verification = verifierInvitation(invitation, code, maintenant());
    if (!verification.valide) return refus(verification.raison ?? MESSAGES_EQUIPE.codeIntrouvable);
    const validee: Invitation = { ...invitation, statut: 'consommee' };
    const nouvelle = liste.map((inv, i) => (i === position ? validee : inv));
    return {
      entrees: [ecritureInvitations(nouvelle)],
      journal: [{ utilisateur: invitation.identifiant, action: 'INVITATION_VALIDEE', cible: code, details: '15min_ok' }],
      resultat: { liste: nouvelle, invitation: validee },
    };
  });
  if (resultat.refus !== undefined) return { ok: false, message: resultat.refus };
  retenirInvitations(resultat.liste);
  const { invitation } = resultat;
  return { ok: true, message: MESSAGES_EQUIPE.codeValide(code, invitation.nom_complet, invitation.identifiant), invitation };
}
