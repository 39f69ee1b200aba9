// The flush of a collaborator's offline queue: the account's changes sent in order until the main
// device stops answering or ends the session. What it settled (accepted, refused, in conflict)
// leaves the stored queue; the rest waits for the next flush.
import type { ConflitWifi } from '../accounts/conflits/types';
import type { ApiWifi } from './api';
import type { CacheSnapshot } from './cache-snapshot';
import { entreesDuCompte, fileApresVidage } from './file';
import { decisionEnvoi } from './reponses';
import type { EtatClientWifi, SessionLocale } from './session-locale';
import type { StockageCollaborateur } from './stockage';
import { ERREUR_MUTATION_REVOQUEE, messageOperationsRefusees } from './textes';

/** `vide`: nothing to send; `complet`: every change settled; `incomplet`: some still wait. */
export type IssueVidage = 'vide' | 'complet' | 'incomplet';

export interface DependancesVidage {
  etat: Pick<EtatClientWifi, 'jeton' | 'connexion' | 'avis'>;
  api: ApiWifi;
  stockage: StockageCollaborateur;
  session: SessionLocale;
  cache: CacheSnapshot;
  /** Queues version conflicts for the conflict dialog. */
  ajouterConflits(conflits: ConflitWifi[]): void;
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
  const conflits: ConflitWifi[] = [];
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
    reglees.add(e.op_uuid);
    if (decision.issue === 'conflit') conflits.push(decision.conflit);
    else if (decision.issue === 'refusee') refus.push(decision.erreur);
    else etat.connexion.value = true;
  }
  if (reglees.size > 0) {
    // Re-read: entries queued meanwhile (this tab or another) stay.
    const reste = fileApresVidage(stockage.lireFile(), reglees);
    stockage.ecrireFile(reste);
    d.cache.changementLocal();
    if (!revoque) d.session.publierFile(reste);
  }
  if (conflits.length > 0) d.ajouterConflits(conflits);
  if (refus.length > 0) etat.avis.value = messageOperationsRefusees(refus.length, refus.find((t) => t) ?? '');
  if (revoque) d.terminer(revoque);
  return complet ? 'complet' : 'incomplet';
}
