// `enregistrerStructure`: the identity becomes the controller's, is stored with its journal entry
// in one transaction, the message shows, and collaborators receive it while sharing is on.
import { appliquerEcritures } from '../../records/db';
import { texteErreur } from '../../base/hote';
import { compteCourant } from '../../accounts/etat-session';
import { messageParametres } from '../../base/message-parametres';
import { structure } from '../../records/structure/etat';
import { CLE_STRUCTURE, type StructureOrganisme } from '../../records/structure/structure';
import { demanderCycle, partageActif } from '../../lan/maitre/cycle';

export const MESSAGE_STRUCTURE_ENREGISTREE = 'Identité et préférences documentaires enregistrées.';
export const ACTION_MAJ_PARAMETRES = 'MAJ_PARAMETRES';

export interface ResultatStructure {
  ok: boolean;
  message: string;
}

/** Stores the identity entry and its journal entry together: both or neither. */
export async function stockerStructure(s: StructureOrganisme, utilisateur: string): Promise<void> {
  await appliquerEcritures({
    entrees: [{ store: 'parametres', entree: { cle: CLE_STRUCTURE, valeur: s } }],
    journal: [{ utilisateur, action: ACTION_MAJ_PARAMETRES, cible: CLE_STRUCTURE, details: s.nomOrganisme }],
  });
}

/**
 * A storage failure is shown in the message bar and answered as a failure; the identity stays
 * the one in memory (every screen already shows it), so nothing typed is lost.
 */
export async function enregistrerStructure(
  s: StructureOrganisme,
  message: string = MESSAGE_STRUCTURE_ENREGISTREE,
): Promise<ResultatStructure> {
  structure.value = s;
  try {
    await stockerStructure(s, compteCourant.value?.identifiant || 'proprietaire');
  } catch (e) {
    const echec = `Enregistrement de l'identité impossible : ${texteErreur(e)}`;
    messageParametres.value = echec;
    return { ok: false, message: echec };
  }
  messageParametres.value = message;
  // Collaborator devices receive the new identity with the snapshot the cycle publishes.
  if (partageActif()) await demanderCycle();
  return { ok: true, message };
}
