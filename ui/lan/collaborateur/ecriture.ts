// A collaborator's write as the workspace hands it over, and the settling of a "wifi" conflict.
// Both run inside the client's serial chain: queued changes leave first, so the main device sees
// every change in the order it was made.
import type { ConflitWifi } from '../../accounts/conflits/types';
import { MESSAGE_CONFLIT_RENOUVELE } from '../../accounts/conflits/textes';
import type { ApiWifi } from './api';
import type { CacheSnapshot } from './cache-snapshot';
import { ajouterAFile, entreesDuCompte } from './file';
import { estObjet } from '../../base/lecteurs';
import type { Changement, ReponseChangement } from '../../records/formulaire/changement';
import { decisionEnvoi, type ReponseMutation } from './reponses';
import type { EtatClientWifi, SessionLocale } from './session-locale';
import type { StockageCollaborateur } from './stockage';
import {
  MESSAGE_CONFLIT_HORS_LIGNE,
  MESSAGE_CONFLIT_REFUSE,
  MESSAGE_ECRITURE_A_REESSAYER,
  MESSAGE_ECRITURE_CONFLIT,
  MESSAGE_ECRITURE_HORS_LIGNE,
  MESSAGE_ECRITURE_REFUSEE,
  MESSAGE_SESSION_INACTIVE,
  MESSAGE_SESSION_REVOQUEE_ECRITURE,
} from './textes';
import type { IssueVidage } from './vidage';

export interface DependancesEcriture {
  etat: Pick<EtatClientWifi, 'jeton' | 'connexion' | 'tables'>;
  api: ApiWifi;
  stockage: StockageCollaborateur;
  session: SessionLocale;
  cache: CacheSnapshot;
  /** Sends the queued changes (already inside the serial chain). */
  vider(): Promise<IssueVidage>;
  /** Keeps version conflicts for the conflict dialog; rejects when they could not be stored. */
  ajouterConflits(conflits: ConflitWifi[]): Promise<void> | void;
  /** Ends the session on this device (the server revoked it). */
  terminer(message: string): void;
  /** An accepted write asks for the refresh that confirms it. */
  rafraichirApresEcriture(): void;
  maintenant(): Date;
  uuid(): string;
}

export interface Ecriture {
  envoyer(changement: Changement): Promise<ReponseChangement>;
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

  function mettreEnFile(m: Changement): void {
    const stockee = ajouterAFile(stockage.lireFile(), { ...m, compte_id: session.compteId() });
    stockage.ecrireFile(stockee);
    session.publierFile(stockee);
  }

  /** Kept here to be sent again: shown at once, as the main device will show it. */
  function garder(m: Changement, message: string): ReponseChangement {
    mettreEnFile(m);
    session.appliquerLocalement(m);
    return { ok: true, horsLigne: true, record: m.record, message };
  }

  async function envoyer(changement: Changement): Promise<ReponseChangement> {
    const jeton = etat.jeton.peek();
    if (!jeton) return { ok: false, message: MESSAGE_SESSION_INACTIVE };
    // Made and stamped by the workspace; an operation id and an instant are drawn here only if it came without.
    const m = avecBaseAffichee({ ...changement, op_uuid: changement.op_uuid || d.uuid(), cree_le: changement.cree_le || d.maintenant().toISOString() });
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
        return garder(m, MESSAGE_ECRITURE_HORS_LIGNE);
      case 'reessayer':
        etat.connexion.value = true;
        return garder(m, MESSAGE_ECRITURE_A_REESSAYER);
      case 'conflit':
        try {
          await d.ajouterConflits([decision.conflit]);
        } catch {
          // The conflict could not be stored: the change waits in the queue and meets it again.
          mettreEnFile(m);
        }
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

  /**
   * The version shown here that a change is made from, named by its operation too: a delete from
   * the list names only the record, and an edit's version number can also be that of this
   * device's own queued edit. The main device then tells a change of the version it holds from
   * one made over another.
   */
  function avecBaseAffichee(c: Changement): Changement {
    const id = c.type === 'delete' ? c.id : c.record?.id;
    if (id === undefined || id === null) return c;
    const affichee = (etat.tables.peek()[c.table] ?? []).find((f) => estObjet(f) && String(f.id) === String(id)) as Record<string, unknown> | undefined;
    if (!affichee) return c;
    const version = typeof affichee.version_enregistrement === 'number' && Number.isSafeInteger(affichee.version_enregistrement) ? affichee.version_enregistrement : undefined;
    const op = typeof affichee.op_uuid === 'string' ? affichee.op_uuid : '';
    if (c.type === 'delete') return { ...c, ...(c.base_version === undefined && version !== undefined ? { base_version: version } : {}), ...(op ? { base_op_uuid: op } : {}) };
    // An edit names the operation only when it was made from the version shown.
    return c.base_version !== undefined && c.base_version === version && op ? { ...c, base_op_uuid: op } : c;
  }

  async function resoudre(conflit: ConflitWifi, choix: 'local' | 'distant'): Promise<{ ok: boolean; message?: string }> {
    const jeton = etat.jeton.peek();
    if (!jeton) return { ok: false, message: MESSAGE_SESSION_INACTIVE };
    if (choix === 'local') {
      // "Mine" goes again over the version the dialog showed, and only over it: should the main
      // device hold a newer one by now, that one comes back as a new comparison, never overwritten.
      const { distant } = conflit;
      const cree_le = d.maintenant().toISOString();
      const m: Changement =
        conflit.suppression === 'local'
          ? { op_uuid: d.uuid(), type: 'delete', table: conflit.table, id: conflit.id, cree_le }
          : { op_uuid: d.uuid(), type: 'upsert', table: conflit.table, record: conflit.local, cree_le };
      if (typeof distant.version_enregistrement === 'number') m.base_version = distant.version_enregistrement;
      const baseOp = typeof distant.op_uuid === 'string' ? distant.op_uuid : '';
      if (baseOp) m.base_op_uuid = baseOp;
      const decision = decisionEnvoi(await api.envoyerMutation(jeton, m, baseOp === ''), m);
      if (decision.issue === 'revoquee') return revoquee(decision.erreur);
      if (decision.issue === 'hors-ligne') {
        etat.connexion.value = false;
        return { ok: false, message: MESSAGE_CONFLIT_HORS_LIGNE };
      }
      if (decision.issue === 'conflit') {
        await d.ajouterConflits([decision.conflit]);
        d.cache.changementLocal();
        return { ok: true, message: MESSAGE_CONFLIT_RENOUVELE };
      }
      if (decision.issue === 'reessayer') return { ok: false, message: decision.erreur || MESSAGE_CONFLIT_HORS_LIGNE };
      if (decision.issue !== 'acceptee') return { ok: false, message: decision.erreur || MESSAGE_CONFLIT_REFUSE };
    }
    // Later changes of the record still queued here stay: each reaches the main device, or becomes
    // a conflict of its own, rather than being dropped with the one settled.
    d.cache.changementLocal();
    return { ok: true };
  }

  return { envoyer, resoudre };
}
