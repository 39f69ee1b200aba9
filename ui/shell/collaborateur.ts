// The collaborator-device actions the frame triggers (session restore at boot, sign-in, disconnect,
// the banner's sync button, the workspace's writes, the periodic refresh). The LAN client registers
// its own (client-wifi.ts); until then these defaults end the session locally and refuse writes:
// a collaborator device never falls back to its local database.
import type { Changement } from '../lan/collaborateur/mutation';
import type { ConflitWifi } from '../accounts/conflits/types';
import type { ResultatEcritureWifi } from '../lan/collaborateur/client';
import { CLE_JETON } from '../lan/collaborateur/stockage';
import { MESSAGE_SANS_CLIENT_WIFI } from '../lan/collaborateur/textes';
import { compteCourant } from '../accounts/etat-session';
import { jetonCollaborateur, messageRejoindre, tablesExternes } from '../lan/collaborateur/etat';
import { stockageSession, supprimerCle } from '../base/stockage';

export interface ActionsCollaborateur {
  /** Boot: reopen the session named by the stored token, when there is one. */
  restaurerSession(): Promise<void>;
  /** The join screen signed in (the login answer with its token and account). */
  ouvrirSession(reponse: Record<string, unknown>): Promise<void>;
  /** End the session and go back to the join screen with this message. */
  deconnecter(message: string): Promise<void>;
  /** The banner's "Synchroniser" button. */
  synchroniser(): Promise<void>;
  /** The workspace's write handler (`onMutationExterne`). */
  ecrire(changement: Changement): Promise<ResultatEcritureWifi>;
  /** Settles a conflict of source "wifi". */
  resoudreConflit(conflit: ConflitWifi, choix: 'local' | 'distant'): Promise<{ ok: boolean; message?: string }>;
  /** Arms the periodic refresh of an open session; returns the function that stops it. */
  demarrerMinuterie(): () => void;
}

/** sessionStorage key of the collaborator's session token. */
export const CLE_JETON_COLLABORATEUR = CLE_JETON;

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
  ouvrirSession: async () => undefined,
  deconnecter: async (message) => terminerLocalement(message),
  synchroniser: async () => undefined,
  ecrire: async () => ({ ok: false, message: MESSAGE_SANS_CLIENT_WIFI }),
  resoudreConflit: async () => ({ ok: false, message: MESSAGE_SANS_CLIENT_WIFI }),
  demarrerMinuterie: () => () => undefined,
};

let actions: ActionsCollaborateur = PAR_DEFAUT;

export function enregistrerActionsCollaborateur(a: Partial<ActionsCollaborateur>): void {
  actions = { ...PAR_DEFAUT, ...a };
}

export function actionsCollaborateur(): ActionsCollaborateur {
  return actions;
}

/**
 * The workspace's write handler on a collaborator device. Always present there (whatever client is
 * registered), so the workspace never writes a collaborator's change into this device's database.
 */
export const ecrireCollaborateur = (changement: Changement): Promise<ResultatEcritureWifi> => actions.ecrire(changement);
