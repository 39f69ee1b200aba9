// The team-management screen of the main device, top to bottom: the LAN card (switch, badge,
// message line, connected devices), the collaborator form, the current invitation, the code
// check, the accounts table and the place of the sync-package buttons. The LAN card and the
// publication of changes are the LAN side's: the frame plugs them in.
import type { ComponentType } from 'preact';
import { paysParCode } from '../../records/champs/pays';
import { lireComptes, type Compte } from '../../records/db';
import { comptes, compteCourant } from '../etat-session';
import { prefixeTelephoneEquipe, structure } from '../../records/structure/etat';
import { NOM_PRODUIT } from '../../base/produit';
import { BlocInvitation } from './BlocInvitation';
import { EmplacementPaquets } from './emplacement-paquets';
import { codeSaisi, formulaire, formulaireVide, invitationCourante, messageEquipe } from './etat-ecran';
import { FormulaireCollaborateur } from './FormulaireCollaborateur';
import { basculerActivation, creerCollaborateur, inviterCollaborateur, validerCodeInvitation, type ResultatEquipe } from './operations';
import { TableComptes } from './TableComptes';
import { VerificationCode } from './VerificationCode';
import './equipe.css';

/** A piece of the LAN card; what it reports goes to the screen's message line. */
export type PieceCarteReseau = ComponentType<{ onMessage: (message: string) => void }>;

export interface ProprietesEcranEquipe {
  /** Top of the LAN card: title, status badge and the sharing switch. */
  CartePartage: PieceCarteReseau;
  /** The connected devices, each with its cut-off. */
  AppareilsConnectes: PieceCarteReseau;
  /** The address an invitation points to (the server's while sharing is on). */
  adresseInvitation: () => string;
  /** The server's address shown with an invitation; empty while sharing is off. */
  urlServeur: string;
  /** Accounts or invitations changed: published to the collaborators at once. */
  onEquipeModifiee: () => void;
}

const dire = (message: string) => (messageEquipe.value = message);

async function rechargerComptes(): Promise<void> {
  try {
    comptes.value = await lireComptes();
  } catch {
    // The table keeps what it showed.
  }
}

/** Runs an operation; a storage failure is said, not thrown. */
async function executer(operation: () => Promise<ResultatEquipe>): Promise<ResultatEquipe> {
  try {
    const r = await operation();
    dire(r.message);
    return r;
  } catch (e) {
    const r = { ok: false as const, message: `Opération impossible : ${e instanceof Error ? e.message : String(e)}` };
    dire(r.message);
    return r;
  }
}

function prefixeTelephone(): string {
  return prefixeTelephoneEquipe.value || `${paysParCode(structure.value.paysCode).indicatif} `;
}

export function EcranEquipe({ CartePartage, AppareilsConnectes, adresseInvitation, urlServeur, onEquipeModifiee }: ProprietesEcranEquipe) {
  const valeurs = formulaire.value ?? formulaireVide(prefixeTelephone());
  const courant = compteCourant.value;
  const invitation = invitationCourante.value;

  async function creer() {
    const r = await executer(() => creerCollaborateur(valeurs, courant, adresseInvitation()));
    if (!r.ok) return;
    formulaire.value = { ...valeurs, nom: '', identifiant: '', motDePasse: '', pin: '' };
    if (r.invitation) invitationCourante.value = r.invitation;
    await rechargerComptes();
    onEquipeModifiee();
  }

  async function inviter(compte: Compte) {
    const r = await executer(() => inviterCollaborateur(compte, adresseInvitation()));
    if (r.ok && r.invitation) invitationCourante.value = r.invitation;
    onEquipeModifiee();
  }

  async function basculer(compte: Compte) {
    const r = await executer(() => basculerActivation(compte.id, courant));
    await rechargerComptes();
    // Published and pulled at once: the server then refuses the revoked account's session.
    if (r.ok) onEquipeModifiee();
  }

  async function valider() {
    const r = await executer(() => validerCodeInvitation(codeSaisi.value));
    if (!r.ok) return;
    codeSaisi.value = '';
    onEquipeModifiee();
  }

  return (
    <section class="quorix-ecran quorix-equipe" data-testid="ecran-equipe" aria-labelledby="quorix-equipe-titre">
      <h2 id="quorix-equipe-titre">Équipe & Wi-Fi local</h2>
      <div class="quorix-carte quorix-equipe-bloc quorix-partage" role="region" aria-labelledby="quorix-partage-titre">
        <CartePartage onMessage={dire} />
        <p class="quorix-equipe-message" role="status" data-testid="message-equipe">
          {messageEquipe.value}
        </p>
        <AppareilsConnectes onMessage={dire} />
      </div>
      <FormulaireCollaborateur valeurs={valeurs} onChange={(v) => (formulaire.value = v)} onCreer={creer} />
      {invitation && (
        <BlocInvitation
          invitation={invitation}
          urlServeur={urlServeur}
          nomApplication={NOM_PRODUIT}
          nomReseau={valeurs.nomWifi}
          nomInvitant={courant?.nom_complet || courant?.identifiant || ''}
          onMessage={dire}
        />
      )}
      <VerificationCode code={codeSaisi.value} onChange={(c) => (codeSaisi.value = c)} onValider={() => void valider()} />
      <TableComptes comptes={comptes.value} onInviter={(c) => void inviter(c)} onBasculer={(c) => void basculer(c)} />
      <EmplacementPaquets />
    </section>
  );
}
