// Session operations of the application controller: sign-in, lock and owner creation.
import { batch } from '@preact/signals';
import { lireComptes, type Compte } from '../records/db';
import { enregistrerCompteProprietaire } from '../accounts/proprietaire';
import { RAISON_MANUELLE, ecrireMarqueurSession, effacerMarqueurSession } from '../accounts/session';
import { clientWifi, deconnecterCollaborateur, MESSAGE_DECONNEXION_MANUELLE } from './collaborateur';
import { compterFiches, defiler, fermerTiroirs } from './controleur';
import { compteCourant, comptes, modeCollaborateur, raisonVerrouillage, verrouille } from '../accounts/etat-session';
import { dialogueSauvegarde } from '../accounts/sauvegarde/etat';
import { vueEspace } from '../records/espace/vue';
import { adopterStructure } from '../records/structure/etat';
import { dirty, ecranCourant, historique, modeFormation, navigationEnAttente } from './etat';
import type { StructureOrganisme } from '../records/structure/structure';

/** The sign-in screen found the account whose PIN matched. */
export function connecter(compte: Compte): void {
  ecrireMarqueurSession(compte.id);
  batch(() => {
    // Practice belongs to the account that chose it: nobody else's real work lands in it.
    if (compteCourant.value?.id !== compte.id) modeFormation.value = false;
    compteCourant.value = compte;
    verrouille.value = false;
    raisonVerrouillage.value = '';
    ecranCourant.value = 'accueil';
    historique.value = [];
    dirty.value = false;
    vueEspace.value = 'liste';
  });
  defiler();
  void compterFiches();
}

/** Locks the session with a reason (main device). */
export function verrouillerAvecRaison(raison: string): void {
  effacerMarqueurSession();
  batch(() => {
    raisonVerrouillage.value = raison;
    verrouille.value = true;
    // Training ends with the session: the next person signing in works on real records.
    modeFormation.value = false;
    fermerTiroirs();
    // Whatever was held behind a dialog is gone with the session; the backup dialog may hold a
    // passphrase, so it does not wait behind the lock either.
    navigationEnAttente.value = null;
    dialogueSauvegarde.value = null;
  });
  // The sign-in screen lists the accounts as stored now (the team screen may have changed them).
  void lireComptes().then(
    (tous) => {
      if (tous.length > 0) comptes.value = tous;
    },
    () => undefined,
  );
}

/** The padlock: lock on the main device, disconnect on a collaborator device. */
export function verrouillerSession(): void {
  if (modeCollaborateur.value) {
    fermerTiroirs();
    void deconnecterCollaborateur(MESSAGE_DECONNEXION_MANUELLE);
    return;
  }
  verrouillerAvecRaison(RAISON_MANUELLE);
}

/** The wizard's `onTerminer`: create the owner, open the session and show the dashboard. */
export async function creerCompteProprietaire(identifiant: string, pin: string, identite: StructureOrganisme): Promise<void> {
  const compte = await enregistrerCompteProprietaire(identifiant, pin, identite);
  ecrireMarqueurSession(compte.id);
  batch(() => {
    compteCourant.value = compte;
    comptes.value = [compte];
    verrouille.value = false;
    raisonVerrouillage.value = '';
    adopterStructure(identite);
    ecranCourant.value = 'accueil';
    historique.value = [];
  });
  defiler();
  await compterFiches();
}

/** A collaborator signed in from the join screen: the login answer with a token and an account. */
export function connecterCollaborateur(reponse: Record<string, unknown>): void {
  batch(() => {
    // A session opened from the join screen starts on real records.
    modeFormation.value = false;
    ecranCourant.value = 'accueil';
    historique.value = [];
    dirty.value = false;
    vueEspace.value = 'liste';
  });
  defiler();
  void clientWifi.peek()?.ouvrirSession(reponse);
}
