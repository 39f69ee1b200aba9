// Session operations of the application controller: sign-in, lock, owner creation and the
// organisation identity adopted with a session.
import { batch } from '@preact/signals';
import { paysParCode } from '../records/champs/pays';
import { lireComptes, type Compte } from '../records/db';
import { enregistrerCompteProprietaire } from '../accounts/proprietaire';
import { RAISON_MANUELLE, ecrireMarqueurSession, effacerMarqueurSession } from '../accounts/session';
import { actionsCollaborateur, MESSAGE_DECONNEXION_MANUELLE } from './collaborateur';
import { compterFiches, defiler, fermerTiroirs } from './controleur';
import * as etat from './etat';
import { fusionnerStructure, type StructureOrganisme } from './structure';

/** The sign-in screen found the account whose PIN matched. */
export function connecter(compte: Compte): void {
  ecrireMarqueurSession(compte.id);
  batch(() => {
    // Practice belongs to the account that chose it: nobody else's real work lands in it.
    if (etat.compteCourant.value?.id !== compte.id) etat.modeFormation.value = false;
    etat.compteCourant.value = compte;
    etat.verrouille.value = false;
    etat.raisonVerrouillage.value = '';
    etat.ecranCourant.value = 'accueil';
    etat.historique.value = [];
    etat.dirty.value = false;
    etat.vueEspace.value = 'liste';
  });
  defiler();
  void compterFiches();
}

/** Locks the session with a reason (main device). */
export function verrouillerAvecRaison(raison: string): void {
  effacerMarqueurSession();
  batch(() => {
    etat.raisonVerrouillage.value = raison;
    etat.verrouille.value = true;
    // Training ends with the session: the next person signing in works on real records.
    etat.modeFormation.value = false;
    fermerTiroirs();
    // Whatever was held behind a dialog is gone with the session; the backup dialog may hold a
    // passphrase, so it does not wait behind the lock either.
    etat.navigationEnAttente.value = null;
    etat.dialogueSauvegarde.value = null;
  });
  // The sign-in screen lists the accounts as stored now (the team screen may have changed them).
  void lireComptes().then(
    (tous) => {
      if (tous.length > 0) etat.comptes.value = tous;
    },
    () => undefined,
  );
}

/** The padlock: lock on the main device, disconnect on a collaborator device. */
export function verrouillerSession(): void {
  if (etat.modeCollaborateur.value) {
    fermerTiroirs();
    void actionsCollaborateur().deconnecter(MESSAGE_DECONNEXION_MANUELLE);
    return;
  }
  verrouillerAvecRaison(RAISON_MANUELLE);
}

/** Adopts an organisation identity (merged over the defaults) and what depends on it. */
export function adopterStructure(valeur: unknown): void {
  const s = fusionnerStructure(valeur);
  etat.structure.value = s;
  etat.prefixeTelephoneEquipe.value = `${paysParCode(s.paysCode).indicatif} `;
}

/** The wizard's `onTerminer`: create the owner, open the session and show the dashboard. */
export async function creerCompteProprietaire(identifiant: string, pin: string, identite: StructureOrganisme): Promise<void> {
  const compte = await enregistrerCompteProprietaire(identifiant, pin, identite);
  ecrireMarqueurSession(compte.id);
  batch(() => {
    etat.compteCourant.value = compte;
    etat.comptes.value = [compte];
    etat.verrouille.value = false;
    etat.raisonVerrouillage.value = '';
    adopterStructure(identite);
    etat.ecranCourant.value = 'accueil';
    etat.historique.value = [];
  });
  defiler();
  await compterFiches();
}

/** A collaborator signed in from the join screen: the login answer with a token and an account. */
export function connecterCollaborateur(reponse: Record<string, unknown>): void {
  batch(() => {
    // A session opened from the join screen starts on real records.
    etat.modeFormation.value = false;
    etat.ecranCourant.value = 'accueil';
    etat.historique.value = [];
    etat.dirty.value = false;
    etat.vueEspace.value = 'liste';
  });
  defiler();
  void actionsCollaborateur().ouvrirSession(reponse);
}
