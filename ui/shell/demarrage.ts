// The boot sequence of the application controller: collaborator or main device, accounts and
// session, organisation identity, invitations, LAN server state, record counts.
import { lireComptes, lireMeta, lireParametre, type Compte } from '../records/db';
import { RAISON_DEMARRAGE, compteDeSession, lireMarqueurSession } from '../accounts/session';
import { restaurerConflitsEnAttente } from '../accounts/conflits/file';
import { clientWifi } from './collaborateur';
import { compterFiches } from './controleur';
import { detecterModeCollaborateur } from './detection';
import { compteCourant, comptes, modeCollaborateur, raisonVerrouillage, verrouille } from '../accounts/etat-session';
import { invitations } from '../accounts/invitations/etat';
import { detection as detectionCourante } from '../lan/collaborateur/etat';
import { etatServeurWifi as etatServeurConnu } from '../lan/maitre/etat-serveur';
import { erreurDemarrage, pret } from './etat';
import { hotePresent } from '../base/hote';
import { etatServeurWifi } from '../lan/maitre/hote/commandes';
import { adopterStructure } from '../records/structure/etat';
import { CLE_STRUCTURE } from '../records/structure/structure';

/** Plugs the LAN client in (once); a client that cannot load leaves the local defaults, which refuse writes. */
async function brancherClientWifiDiffere(): Promise<void> {
  try {
    (await import('./client-wifi')).brancherClientWifi();
  } catch {
    // The join screen still shows; its sign-in reports the network error.
  }
}

export const MESSAGE_BASE_INACCESSIBLE = 'Base de données locale inaccessible : ';

/** The boot sequence; runs once when the controller is first shown. */
export async function demarrer(): Promise<void> {
  const trouvee = await detecterModeCollaborateur();
  // Conflicts left unsettled before a reload wait in storage.
  await restaurerConflitsEnAttente();
  if (trouvee.estSecondaire) {
    detectionCourante.value = trouvee;
    modeCollaborateur.value = true;
    try {
      // The LAN client only serves a collaborator device: its code is loaded here, not at start.
      await brancherClientWifiDiffere();
      await clientWifi.peek()?.restaurerSession();
    } finally {
      pret.value = true;
    }
    return;
  }
  detectionCourante.value = trouvee;

  let tous: Compte[];
  try {
    tous = await lireComptes();
  } catch (e) {
    // Without the accounts nothing can be shown safely (not even the wizard: it would create a
    // second owner once the database comes back).
    erreurDemarrage.value = MESSAGE_BASE_INACCESSIBLE + (e instanceof Error ? e.message : String(e));
    pret.value = true;
    return;
  }
  comptes.value = tous;
  if (tous.length > 0) {
    const compte = compteDeSession(tous, lireMarqueurSession());
    if (compte) {
      compteCourant.value = compte;
      verrouille.value = false;
    } else {
      compteCourant.value = null;
      raisonVerrouillage.value = RAISON_DEMARRAGE;
      verrouille.value = true;
    }
  }

  try {
    const valeur = await lireParametre(CLE_STRUCTURE);
    if (valeur !== undefined) adopterStructure(valeur);
  } catch {
    // The defaults stay.
  }
  try {
    const liste = await lireMeta('invitations_equipe');
    if (Array.isArray(liste)) invitations.value = liste;
  } catch {
    // No invitations.
  }
  // The host answers JSON text: read as such, a reload inside a running program finds sharing on.
  if (hotePresent()) etatServeurConnu.value = await etatServeurWifi();
  // Only the dashboard shows the counts, and reading them means reading every record: the sign-in
  // screen and the wizard do not wait for that (signing in and creating the owner count then).
  if (compteCourant.value && !verrouille.value) await compterFiches();
  pret.value = true;
  // Changes collaborators sent before the program last ended come in now.
  // The cycle's code is loaded after the first screen, like the rest of the LAN main-device side.
  // What cannot be taken in now stays in the host's state file for the next cycle or start.
  if (hotePresent()) void import('../lan/maitre/cycle').then((cycle) => cycle.reprendreChangementsEnAttente(), () => undefined);
}
