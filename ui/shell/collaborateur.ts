// The collaborator-device actions the frame triggers (session restore at boot, disconnect, the
// banner's sync button). The LAN client registers its own; until then these defaults only end
// the session locally.
import { compteCourant, jetonCollaborateur, messageRejoindre, tablesExternes } from './etat';
import { stockageSession, supprimerCle } from './stockage';

export interface ActionsCollaborateur {
  /** Boot: reopen the session named by the stored token, when there is one. */
  restaurerSession(): Promise<void>;
  /** End the session and go back to the join screen with this message. */
  deconnecter(message: string): Promise<void>;
  /** The banner's "Synchroniser" button. */
  synchroniser(): Promise<void>;
}

/** sessionStorage key of the collaborator's session token. */
export const CLE_JETON_COLLABORATEUR = 'quorix-wifi-secondary-token';

export const MESSAGE_DECONNEXION_MANUELLE = "Vous avez été déconnecté de l'équipe.";

function terminerLocalement(message: string): void {
  supprimerCle(stockageSession(), CLE_JETON_COLLABORATEUR);
  jetonCollaborateur.value = '';
  compteCourant.value = null;
  tablesExternes.value = {};
  messageRejoindre.value = message;
}

const PAR_DEFAUT: ActionsCollaborateur = {
  restaurerSession: async () => undefined,
  deconnecter: async (message) => terminerLocalement(message),
  synchroniser: async () => undefined,
};

let actions: ActionsCollaborateur = PAR_DEFAUT;

export function enregistrerActionsCollaborateur(a: Partial<ActionsCollaborateur>): void {
  actions = { ...PAR_DEFAUT, ...a };
}

export function actionsCollaborateur(): ActionsCollaborateur {
  return actions;
}
