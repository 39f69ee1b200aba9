// The boot sequence of the application controller: collaborator or main device, accounts and
// session, organisation identity, invitations, LAN server state, record counts.
import { lireComptes, lireMeta, lireParametre, type Compte } from '../records/db';
import { RAISON_DEMARRAGE, compteDeSession, lireMarqueurSession } from '../accounts/session';
import { restaurerConflitsEnAttente } from '../accounts/conflits/file';
import { actionsCollaborateur } from './collaborateur';
import { compterFiches } from './controleur';
import { detecterModeCollaborateur } from './detection';
import * as etat from './etat';
import { hotePresent } from '../base/hote';
import { etatServeurWifi } from '../lan/hote/commandes';
import { adopterStructure } from './sessions';
import { CLE_STRUCTURE } from './structure';

export const MESSAGE_BASE_INACCESSIBLE = 'Base de données locale inaccessible : ';

/** The boot sequence; runs once when the controller is first shown. */
export async function demarrer(): Promise<void> {
  const detection = await detecterModeCollaborateur();
  // LAN conflicts left unsettled before a reload wait in storage.
  restaurerConflitsEnAttente();
  if (detection.estSecondaire) {
    etat.detection.value = detection;
    etat.modeCollaborateur.value = true;
    try {
      await actionsCollaborateur().restaurerSession();
    } finally {
      etat.pret.value = true;
    }
    return;
  }
  etat.detection.value = detection;

  let tous: Compte[];
  try {
    tous = await lireComptes();
  } catch (e) {
    // Without the accounts nothing can be shown safely (not even the wizard: it would create a
    // second owner once the database comes back).
    etat.erreurDemarrage.value = MESSAGE_BASE_INACCESSIBLE + (e instanceof Error ? e.message : String(e));
    etat.pret.value = true;
    return;
  }
  etat.comptes.value = tous;
  if (tous.length > 0) {
    const compte = compteDeSession(tous, lireMarqueurSession());
    if (compte) {
      etat.compteCourant.value = compte;
      etat.verrouille.value = false;
    } else {
      etat.compteCourant.value = null;
      etat.raisonVerrouillage.value = RAISON_DEMARRAGE;
      etat.verrouille.value = true;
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
    if (Array.isArray(liste)) etat.invitations.value = liste;
  } catch {
    // No invitations.
  }
  // The host answers JSON text: read as such, a reload inside a running program finds sharing on.
  if (hotePresent()) etat.etatServeurWifi.value = await etatServeurWifi();
  await compterFiches();
  etat.pret.value = true;
}
