// Plugs the LAN client into the controller: its state is the controller's signals, and the client
// itself is what the frame calls and whose write function the workspace is handed (collaborateur.ts).
import { ajouterConflits, enregistrerResolution } from '../accounts/conflits';
import { messageResolution } from '../accounts/conflits/textes';
import { CATALOGUE } from '../records/catalogue';
import { creerApiWifi } from '../lan/collaborateur/api';
import { creerClientWifi, type ClientWifi } from '../lan/collaborateur/client';
import { creerStockageCollaborateur } from '../lan/collaborateur/stockage';
import { MESSAGE_CONFLIT_REFUSE } from '../lan/collaborateur/textes';
import { clientWifi } from './collaborateur';
import { compterFiches } from './controleur';
import { compteCourant } from '../accounts/etat-session';
import {
  autresOperationsEnAttente,
  avisWifi,
  connexionWifi,
  fileHorsLigne,
  jetonCollaborateur,
  messageRejoindre,
  tablesExternes,
} from '../lan/collaborateur/etat';
import { adopterStructure } from '../records/structure/etat';

let client: ClientWifi | null = null;

export function brancherClientWifi(): ClientWifi {
  client ??= creerClientWifi({
    etat: {
      jeton: jetonCollaborateur,
      compte: compteCourant,
      connexion: connexionWifi,
      tables: tablesExternes,
      file: fileHorsLigne,
      autresEnAttente: autresOperationsEnAttente,
      messageRejoindre,
      avis: avisWifi,
    },
    api: creerApiWifi(),
    stockage: creerStockageCollaborateur(),
    nomsTables: CATALOGUE.map((m) => m.table),
    adopterStructure,
    // The conflict dialog's queue, which also keeps LAN conflicts until they are settled.
    ajouterConflits,
    donneesModifiees: () => void compterFiches(),
  });
  const c = client;
  clientWifi.value = c;
  // On a collaborator device a LAN conflict is settled by the main device: "mine" is sent again
  // over the version the dialog showed, "theirs" sends nothing.
  enregistrerResolution(
    'wifi',
    async (conflit, choix) => {
      const r = await c.resoudreConflit({ ...conflit, source: 'wifi' }, choix);
      return r.ok ? { ok: true, message: r.message || messageResolution(conflit.id, choix) } : { ok: false, message: r.message || MESSAGE_CONFLIT_REFUSE };
    },
    'collaborateur',
  );
  return c;
}
