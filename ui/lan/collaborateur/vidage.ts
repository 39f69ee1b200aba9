// The flush of a collaborator's offline queue: the account's changes sent in order until the main
// device stops answering, cannot keep them now, or ends the session. What it settled (accepted,
// refused for good with a reason, kept as a conflict) leaves the stored queue; the rest waits for
// the next flush. A conflict is stored before its change leaves the queue: it is then the only copy.
import type { ConflitWifi } from '../../accounts/conflits/types';
import type { ApiWifi } from './api';
import type { CacheSnapshot } from './cache-snapshot';
import { entreesDuCompte, fileApresVidage } from './file';
import { descriptionRefus } from './refus';
import { decisionEnvoi } from './reponses';
import type { EtatClientWifi, SessionLocale } from './session-locale';
import type { StockageCollaborateur } from './stockage';
import { ERREUR_MUTATION_REVOQUEE, avisEnvoiDiffere, messageOperationsRefusees } from './textes';

/** `vide`: nothing to send; `complet`: every change settled; `incomplet`: some still wait. */
export type IssueVidage = 'vide' | 'complet' | 'incomplet';

export interface DependancesVidage {
  etat: Pick<EtatClientWifi, 'jeton' | 'connexion' | 'avis'>;
  api: ApiWifi;
  stockage: StockageCollaborateur;
  session: SessionLocale;
  cache: CacheSnapshot;
  /** Keeps version conflicts for the conflict dialog; rejects when they could not be stored. */
  ajouterConflits(conflits: ConflitWifi[]): Promise<void> | void;
  /** Ends the session on this device (the server revoked it). */
  terminer(message: string): void;
}

/** Sends the account's queued changes in order. Run it inside the client's serial chain. */
export async function viderFile(d: DependancesVidage): Promise<IssueVidage> {
  const { etat, api, stockage } = d;
  const jeton = etat.jeton.peek();
  const miennes = entreesDuCompte(stockage.lireFile(), d.session.compteId());
  if (!jeton || miennes.length === 0) return 'vide';
  const reglees = new Set<string>();
  const conflits: { op: string; conflit: ConflitWifi }[] = [];
  const refus: string[] = [];
  let complet = true;
  let revoque = '';
  for (const e of miennes) {
    const reponse = await api.envoyerMutation(jeton, e, false);
    if (etat.jeton.peek() !== jeton) {
      complet = false;
      break;
    }
    const decision = decisionEnvoi(reponse, e);
    if (decision.issue === 'revoquee') {
      revoque = decision.erreur || ERREUR_MUTATION_REVOQUEE;
      complet = false;
      break;
    }
    if (decision.issue === 'hors-ligne') {
      etat.connexion.value = false;
      complet = false;
      break;
    }
    if (decision.issue === 'reessayer') {
      // Reachable, but it could not keep this one now: this and every later change wait, in order.
      etat.connexion.value = true;
      etat.avis.value = avisEnvoiDiffere(decision.erreur);
      complet = false;
      break;
    }
    if (decision.issue === 'conflit') conflits.push({ op: e.op_uuid, conflit: decision.conflit });
    else reglees.add(e.op_uuid);
    if (decision.issue === 'refusee') refus.push(descriptionRefus(e, decision.erreur));
    else etat.connexion.value = true;
  }
  if (conflits.length > 0) {
    try {
      await d.ajouterConflits(conflits.map((c) => c.conflit));
      for (const c of conflits) reglees.add(c.op);
    } catch {
      // Not stored: the changes stay queued and meet the same conflict at the next flush.
      complet = false;
    }
  }
  if (reglees.size > 0) {
    // Re-read: entries queued meanwhile (this tab or another) stay.
    const reste = fileApresVidage(stockage.lireFile(), reglees);
    stockage.ecrireFile(reste);
    d.cache.changementLocal();
    if (!revoque) d.session.publierFile(reste);
  }
  if (refus.length > 0) etat.avis.value = messageOperationsRefusees(refus);
  if (revoque) d.terminer(revoque);
  return complet ? 'complet' : 'incomplet';
}
