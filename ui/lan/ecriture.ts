// A collaborator's write as the workspace hands it over, and the settling of a "wifi" conflict.
// Both run inside the client's serial chain: queued changes leave first, so the main device sees
// every change in the order it was made.
import type { ConflitWifi } from '../accounts/conflits/types';
import type { ApiWifi } from './api';
import type { CacheSnapshot } from './cache-snapshot';
import { ajouterAFile, entreesDuCompte, retirerUpsertsFiche } from './file';
import { construireMutation, type Changement, type Mutation } from './mutation';
import { decisionEnvoi, type ReponseMutation } from './reponses';
import type { EtatClientWifi, SessionLocale } from './session-locale';
import type { StockageCollaborateur } from './stockage';
import {
  MESSAGE_CONFLIT_HORS_LIGNE,
  MESSAGE_CONFLIT_REFUSE,
  MESSAGE_ECRITURE_CONFLIT,
  MESSAGE_ECRITURE_HORS_LIGNE,
  MESSAGE_ECRITURE_REFUSEE,
  MESSAGE_SESSION_INACTIVE,
  MESSAGE_SESSION_REVOQUEE_ECRITURE,
} from './textes';
import type { IssueVidage } from './vidage';

/** What `ecrireViaWifi` answers to the workspace. */
export interface ResultatEcritureWifi {
  ok: boolean;
  message?: string;
  record?: unknown;
  horsLigne?: boolean;
  conflit?: boolean;
}

export interface DependancesEcriture {
  etat: Pick<EtatClientWifi, 'jeton' | 'connexion'>;
  api: ApiWifi;
  stockage: StockageCollaborateur;
  session: SessionLocale;
  cache: CacheSnapshot;
  /** Sends the queued changes (already inside the serial chain). */
  vider(): Promise<IssueVidage>;
  /** Queues version conflicts for the conflict dialog. */
  ajouterConflits(conflits: ConflitWifi[]): void;
  /** Ends the session on this device (the server revoked it). */
  terminer(message: string): void;
  /** An accepted write asks for the refresh that confirms it. */
  rafraichirApresEcriture(): void;
  maintenant(): Date;
  uuid(): string;
}

export interface Ecriture {
  envoyer(changement: Changement): Promise<ResultatEcritureWifi>;
  /** `ok` false leaves the conflict open (with a message). */
  resoudre(conflit: ConflitWifi, choix: 'local' | 'distant'): Promise<{ ok: boolean; message?: string }>;
}

export function creerEcriture(d: DependancesEcriture): Ecriture {
  const { etat, api, stockage, session } = d;

  /** The session is over: end it here and say so. */
  function revoquee(erreur: string): { ok: false; message: string } {
    const message = erreur || MESSAGE_SESSION_REVOQUEE_ECRITURE;
    d.terminer(message);
    return { ok: false, message };
  }

  function mettreEnFile(m: Mutation): void {
    const stockee = ajouterAFile(stockage.lireFile(), { ...m, compte_id: session.compteId() });
    stockage.ecrireFile(stockee);
    session.publierFile(stockee);
  }

  async function envoyer(changement: Changement): Promise<ResultatEcritureWifi> {
    const jeton = etat.jeton.peek();
    if (!jeton) return { ok: false, message: MESSAGE_SESSION_INACTIVE };
    const m = construireMutation(changement, d.maintenant(), d.uuid);
    // Changes already waiting leave first; while some still wait, this one waits behind them.
    let reponse: ReponseMutation;
    if (entreesDuCompte(stockage.lireFile(), session.compteId()).length > 0 && (await d.vider()) !== 'complet') {
      if (!etat.jeton.peek()) return { ok: false, message: MESSAGE_SESSION_INACTIVE };
      reponse = { ok: false, horsLigne: true };
    } else {
      reponse = await api.envoyerMutation(jeton, m, false);
    }
    const decision = decisionEnvoi(reponse, m);
    switch (decision.issue) {
      case 'revoquee':
        return revoquee(decision.erreur);
      case 'hors-ligne':
        etat.connexion.value = false;
        mettreEnFile(m);
        session.appliquerLocalement(m);
        return { ok: true, horsLigne: true, record: m.record, message: MESSAGE_ECRITURE_HORS_LIGNE };
      case 'conflit':
        d.ajouterConflits([decision.conflit]);
        return { ok: false, conflit: true, message: MESSAGE_ECRITURE_CONFLIT };
      case 'acceptee': {
        etat.connexion.value = true;
        const { record } = decision;
        // Shown at once; one refresh after the last change of a burst confirms it.
        session.appliquerLocalement(m.type === 'upsert' ? { ...m, record } : m);
        d.rafraichirApresEcriture();
        return { ok: true, record };
      }
      case 'refusee':
        return { ok: false, message: decision.erreur || MESSAGE_ECRITURE_REFUSEE };
    }
  }

  async function resoudre(conflit: ConflitWifi, choix: 'local' | 'distant'): Promise<{ ok: boolean; message?: string }> {
    const jeton = etat.jeton.peek();
    if (!jeton) return { ok: false, message: MESSAGE_SESSION_INACTIVE };
    if (choix === 'local') {
      // "Mine" goes again, forced, over the version the main device showed.
      const { distant } = conflit;
      const m: Mutation = { op_uuid: d.uuid(), type: 'upsert', table: conflit.table, record: conflit.local, cree_le: d.maintenant().toISOString() };
      if (typeof distant.version_enregistrement === 'number') m.base_version = distant.version_enregistrement;
      const decision = decisionEnvoi(await api.envoyerMutation(jeton, m, true), m);
      if (decision.issue === 'revoquee') return revoquee(decision.erreur);
      if (decision.issue === 'hors-ligne') {
        etat.connexion.value = false;
        return { ok: false, message: MESSAGE_CONFLIT_HORS_LIGNE };
      }
      if (decision.issue !== 'acceptee') return { ok: false, message: decision.erreur || MESSAGE_CONFLIT_REFUSE };
    }
    const reste = retirerUpsertsFiche(stockage.lireFile(), session.compteId(), conflit.table, conflit.id);
    stockage.ecrireFile(reste);
    session.publierFile(reste);
    d.cache.changementLocal();
    return { ok: true };
  }

  return { envoyer, resoudre };
}
