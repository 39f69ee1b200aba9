// Team-management operations on the main device: create a collaborator with an invitation,
// invite again, revoke or reactivate, check a code by hand. Each one stores its changes and its
// journal entry in one transaction; refusals are values with the screen's texts.
import { genererSelHex, genererUuid, hacherSecret } from '../../records/crypto';
import { attendre, executerTransaction, type Compte } from '../../records/db';
import { ajouterJournalDans } from '../../records/journal';
import {
  ajouterInvitation,
  codeLibre,
  creerInvitation,
  ecrireInvitationsDans,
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

/** The invitation for `compte`, put first in the list (30 kept), inside `tx`. */
async function inviterDans(tx: IDBTransaction, compte: Compte, adresseBase: string, maintenantMs: number): Promise<Invitation[]> {
  const liste = await lireInvitationsDans(tx);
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
  const nouvelle = ajouterInvitation(liste, invitation);
  await ecrireInvitationsDans(tx, nouvelle);
  return nouvelle;
}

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
  const comptesAvant = await executerTransaction(['comptes'], 'readonly', (tx) =>
    attendre(tx.objectStore('comptes').getAll() as IDBRequest<Compte[]>),
  );
  const refus = refusCollaborateur(f, comptesAvant);
  if (refus) return { ok: false, message: refus };
  const sel = genererSelHex(16);
  // Hashed before the transaction opens: awaiting WebCrypto inside it would let it commit.
  const [pinHash, motDePasseHash] = await Promise.all([hacherSecret(f.pin, sel), hacherSecret(f.motDePasse, sel)]);
  const compte = compteCollaborateur(f, genererUuid(), sel, pinHash, motDePasseHash, new Date(maintenant()).toISOString());

  const resultat = await executerTransaction(['comptes', 'meta', 'journal'], 'readwrite', async (tx) => {
    // Checked again inside the transaction: another tab may have created it during the hashing.
    const tous = (await attendre(tx.objectStore('comptes').getAll())) as Compte[];
    const refusTardif = refusCollaborateur(f, tous);
    if (refusTardif) return { refus: refusTardif } as const;
    await attendre(tx.objectStore('comptes').put(compte));
    const liste = await inviterDans(tx, compte, adresseBase, maintenant());
    await ajouterJournalDans(tx, auteurJournal(courant), 'AJOUT_COLLABORATEUR', compte.identifiant, compte.role);
    return { liste } as const;
  });
  if (resultat.refus !== undefined) return { ok: false, message: resultat.refus };
  retenirInvitations(resultat.liste);
  const invitation = resultat.liste[0]!;
  return { ok: true, message: MESSAGES_EQUIPE.collaborateurCree(invitation.code), invitation };
}

/** "Inviter (15 min)": a new invitation for an existing collaborator. */
export async function inviterCollaborateur(compte: Compte, adresseBase: string, maintenant: () => number = Date.now): Promise<ResultatEquipe> {
  const liste = await executerTransaction(['meta'], 'readwrite', (tx) => inviterDans(tx, compte, adresseBase, maintenant()));
  retenirInvitations(liste);
  const invitation = liste[0]!;
  return { ok: true, message: MESSAGES_EQUIPE.nouvelleInvitation(compte.nom_complet, invitation.code), invitation };
}

/** "Révoquer" / "Réactiver": flips `actif` of a collaborator (never the owner). */
export async function basculerActivation(compteId: string, courant: Compte | null): Promise<ResultatEquipe> {
  return executerTransaction(['comptes', 'journal'], 'readwrite', async (tx): Promise<ResultatEquipe> => {
    const compte = (await attendre(tx.objectStore('comptes').get(compteId))) as Compte | undefined;
    if (!compte || compte.role === 'proprietaire') return { ok: false, message: 'Compte introuvable.' };
    const actif = compte.actif !== true;
    await attendre(tx.objectStore('comptes').put({ ...compte, actif }));
    await ajouterJournalDans(tx, auteurJournal(courant), actif ? 'REACTIVATION_COLLAB' : 'REVOCATION_COLLAB', compte.identifiant, String(compte.role ?? ''));
    return { ok: true, message: actif ? MESSAGES_EQUIPE.reactive(compte.identifiant) : MESSAGES_EQUIPE.revoque(compte.identifiant) };
  });
}

/** The owner's check of a code by hand: a valid invitation becomes "consommee". */
export async function validerCodeInvitation(saisie: string, maintenant: () => number = Date.now): Promise<ResultatEquipe> {
  const code = saisie.trim();
  if (!/^\d{6}$/.test(code)) return { ok: false, message: MESSAGES_EQUIPE.codeFormat };
  const resultat = await executerTransaction(['meta', 'journal'], 'readwrite', async (tx) => {
    const liste = await lireInvitationsDans(tx);
    const position = liste.findIndex((i) => i.code === code);
    if (position < 0) return { refus: MESSAGES_EQUIPE.codeIntrouvable } as const;
    const invitation = liste[position]!;
    const verification = verifierInvitation(invitation, code, maintenant());
    if (!verification.valide) return { refus: verification.raison ?? MESSAGES_EQUIPE.codeIntrouvable } as const;
    const validee: Invitation = { ...invitation, statut: 'consommee' };
    const nouvelle = liste.map((inv, i) => (i === position ? validee : inv));
    await ecrireInvitationsDans(tx, nouvelle);
    await ajouterJournalDans(tx, invitation.identifiant, 'INVITATION_VALIDEE', code, '15min_ok');
    return { liste: nouvelle, invitation: validee } as const;
  });
  if (resultat.refus !== undefined) return { ok: false, message: resultat.refus };
  retenirInvitations(resultat.liste);
  const { invitation } = resultat;
  return { ok: true, message: MESSAGES_EQUIPE.codeValide(code, invitation.nom_complet, invitation.identifiant), invitation };
}
