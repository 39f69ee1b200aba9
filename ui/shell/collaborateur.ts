// The collaborator device's LAN client, once its code is loaded (client-wifi.ts plugs it in at
// boot). The frame calls it here; the workspace is handed its write function as it is. Without a
// client (its code could not load) the session ends locally and writes are refused: a
// collaborator device never falls back to its local database.
import { signal } from '@preact/signals';
import type { EnvoiChangement } from '../records/formulaire/changement';
import type { ClientWifi } from '../lan/collaborateur/client';
import { CLE_JETON } from '../lan/collaborateur/stockage';
import { MESSAGE_SANS_CLIENT_WIFI } from '../lan/collaborateur/textes';
import { compteCourant } from '../accounts/etat-session';
import { jetonCollaborateur, messageRejoindre, tablesExternes } from '../lan/collaborateur/etat';
import { stockageSession, supprimerCle } from '../base/stockage';

/** The LAN client of this collaborator device, null until its code is loaded (or when it could not be). */
export const clientWifi = signal<ClientWifi | null>(null);

export const MESSAGE_DECONNEXION_MANUELLE = "Vous avez été déconnecté de l'équipe.";

function terminerLocalement(message: string): void {
  supprimerCle(stockageSession(), CLE_JETON);
  jetonCollaborateur.value = '';
  compteCourant.value = null;
  tablesExternes.value = {};
  messageRejoindre.value = message;
}

const refuserEcriture: EnvoiChangement = async () => ({ ok: false, message: MESSAGE_SANS_CLIENT_WIFI });

/** The workspace's write handler on a collaborator device: the client's own, or a refusal. */
export function ecritureCollaborateur(): EnvoiChangement {
  return clientWifi.value?.ecrireViaWifi ?? refuserEcriture;
}

/** Ends the session (on the LAN server too, through the client) and shows the join screen with `message`. */
export async function deconnecterCollaborateur(message: string): Promise<void> {
  const client = clientWifi.peek();
  if (client) await client.deconnecter(message);
  else terminerLocalement(message);
}
