// Plugs the LAN client into the controller: its state is the controller's signals, its actions
// are the collaborator actions the frame and the workspace call.
import { CATALOGUE } from '../records/catalogue';
import { creerApiWifi } from '../lan/api';
import { creerClientWifi, type ClientWifi } from '../lan/client';
import { creerStockageCollaborateur } from '../lan/stockage';
import { enregistrerActionsCollaborateur } from './collaborateur';
import { compterFiches } from './controleur';
import * as etat from './etat';
import { adopterStructure } from './sessions';

let client: ClientWifi | null = null;

export function brancherClientWifi(): ClientWifi {
  client ??= creerClientWifi({
    etat: {
      jeton: etat.jetonCollaborateur,
      compte: etat.compteCourant,
      connexion: etat.connexionWifi,
      tables: etat.tablesExternes,
      file: etat.fileHorsLigne,
      autresEnAttente: etat.autresOperationsEnAttente,
      messageRejoindre: etat.messageRejoindre,
      avis: etat.avisWifi,
    },
    api: creerApiWifi(),
    stockage: creerStockageCollaborateur(),
    nomsTables: CATALOGUE.map((m) => m.table),
    adopterStructure,
    // The conflict dialog's queue (until it offers its own entry point that also keeps them).
    ajouterConflits: (liste) => (etat.conflits.value = [...etat.conflits.peek(), ...liste]),
    donneesModifiees: () => void compterFiches(),
  });
  const c = client;
  enregistrerActionsCollaborateur({
    restaurerSession: () => c.restaurerSession(),
    ouvrirSession: (r) => c.ouvrirSession(r),
    deconnecter: (m) => c.deconnecter(m),
    synchroniser: () => c.synchroniser(),
    ecrire: (ch) => c.ecrireViaWifi(ch),
    resoudreConflit: (conflit, choix) => c.resoudreConflit(conflit, choix),
    demarrerMinuterie: () => c.demarrerMinuterie(),
  });
  return c;
}
