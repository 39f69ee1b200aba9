// The collaborator client: the session on this device, the periodic refresh of the main device's
// data with the offline queue laid over it, the flush of that queue, and the write path that the
// workspace uses (`ecrireViaWifi`). A facade over small parts (the session's signals, the snapshot
// cache, the serial chain, the refresh, the flush, the writes); it changes the controller's state
// through the signals it is given, so the shell decides where they live and tests hold them alone.
import { genererUuid } from '../../records/crypto';
import type { Compte } from '../../records/db';
import type { ConflitWifi } from '../../accounts/conflits/types';
import { texte } from '../../base/lecteurs';
import type { ApiWifi } from './api';
import { creerCacheSnapshot } from './cache-snapshot';
import { creerEcriture } from './ecriture';
import { entreesDuCompte } from './file';
import { minuterieGlobale, type Minuterie } from './horloge';
import type { EnvoiChangement } from '../../records/formulaire/changement';
import { creerRafraichissement } from './rafraichissement';
import { decisionSnapshot } from './reponses';
import { creerSerie } from './serie';
import { creerSessionLocale, estCompte, type DependancesSessionLocale, type EtatClientWifi } from './session-locale';
import { viderFile } from './vidage';

export type { EtatClientWifi, Minuterie };

/** Period of the refresh (or flush, when changes wait) while a session is open. */
export const PERIODE_RAFRAICHISSEMENT_MS = 4000;

export interface DependancesClientWifi extends DependancesSessionLocale {
  api: ApiWifi;
  /** Keeps version conflicts for the conflict dialog; rejects when they could not be stored. */
  ajouterConflits(conflits: ConflitWifi[]): Promise<void> | void;
  maintenant?: () => Date;
  uuid?: () => string;
  minuterie?: Minuterie;
}

export interface ClientWifi {
  /** Boot: reopen the session of the stored token; otherwise forget it. */
  restaurerSession(): Promise<void>;
  /** The join screen signed in: keep the session and load the data. */
  ouvrirSession(reponse: Record<string, unknown>): Promise<void>;
  /** Ends the session here and on the LAN server; the join screen shows the message. */
  deconnecter(message: string): Promise<void>;
  /** Ends the session here only (the LAN server already refused it). */
  terminerLocalement(message: string): void;
  rafraichirDonnees(): Promise<void>;
  viderFileHorsLigne(): Promise<void>;
  /** The banner's button and the timer: flush when changes wait, else refresh. */
  synchroniser(): Promise<void>;
  /** The workspace's write handler on this device, handed to it as it is. */
  ecrireViaWifi: EnvoiChangement;
  /** Settles a "wifi" conflict; `ok` false leaves the conflict open (with a message). */
  resoudreConflit(conflit: ConflitWifi, choix: 'local' | 'distant'): Promise<{ ok: boolean; message?: string }>;
  /** Arms the periodic refresh; returns the function that stops it. */
  demarrerMinuterie(): () => void;
}

export function creerClientWifi(d: DependancesClientWifi): ClientWifi {
  const { etat, api, stockage } = d;
  const horloge = d.minuterie ?? minuterieGlobale;
  const cache = creerCacheSnapshot();
  const serie = creerSerie();
  const session = creerSessionLocale(d, cache);
  const rafraichissement = creerRafraichissement({ etat, api, cache, session, horloge, terminer: terminerLocalement });
  const parties = { etat, api, stockage, session, cache, ajouterConflits: d.ajouterConflits, terminer: terminerLocalement };
  const vider = () => viderFile(parties);
  const ecriture = creerEcriture({
    ...parties,
    vider,
    rafraichirApresEcriture: rafraichissement.apresEcriture,
    maintenant: d.maintenant ?? (() => new Date()),
    uuid: d.uuid ?? genererUuid,
  });

  function terminerLocalement(message: string): void {
    rafraichissement.annulerDiffere();
    session.terminer(message);
  }

  async function viderFileHorsLigne(): Promise<void> {
    const issue = await serie.enSerie(vider);
    if (issue === 'complet') await rafraichissement.rafraichir();
  }

  const client: ClientWifi = {
    async restaurerSession() {
      const jeton = stockage.lireJeton();
      if (!jeton) return;
      const brut = await api.lireSnapshotBrut(jeton);
      const decision = decisionSnapshot(brut);
      if (decision.issue === 'recue' && estCompte(decision.reponse.compte)) {
        session.reprendre(jeton, decision.reponse.compte, decision.reponse);
        cache.retenir(brut);
        return;
      }
      stockage.ecrireJeton('');
      const erreur = decision.issue === 'recue' ? texte(decision.reponse.erreur) : decision.erreur;
      if (erreur) etat.messageRejoindre.value = erreur;
    },

    async ouvrirSession(reponse) {
      const jeton = texte(reponse.token);
      if (!jeton || !estCompte(reponse.compte)) return;
      session.ouvrir(jeton, reponse.compte as Compte, reponse.structure);
      await client.synchroniser();
    },

    async deconnecter(message) {
      const jeton = etat.jeton.peek() || stockage.lireJeton();
      terminerLocalement(message);
      if (jeton) await api.deconnecter(jeton);
    },

    terminerLocalement,
    rafraichirDonnees: rafraichissement.rafraichir,
    viderFileHorsLigne,

    async synchroniser() {
      if (entreesDuCompte(stockage.lireFile(), session.compteId()).length > 0) await viderFileHorsLigne();
      else await rafraichissement.rafraichir();
    },

    ecrireViaWifi: (changement) => serie.enSerie(() => ecriture.envoyer(changement)),

    resoudreConflit: (conflit, choix) =>
      serie.enSerie(() => ecriture.resoudre(conflit, choix)).then(async (r) => {
        if (r.ok) await rafraichissement.rafraichir();
        return r;
      }),

    demarrerMinuterie() {
      const id = horloge.setInterval(() => {
        // The timer never stacks work: a send or a refresh still waiting skips this beat.
        if (serie.occupee() || rafraichissement.enCours()) return;
        void client.synchroniser();
      }, PERIODE_RAFRAICHISSEMENT_MS);
      return () => {
        horloge.clearInterval(id);
        rafraichissement.annulerDiffere();
      };
    },
  };
  return client;
}
