// `resoudreConflit`: settles one conflict through the resolver registered for its source on this
// kind of device, then takes it off the queue. A failure leaves the conflict queued.
import { signal } from '@preact/signals';
import { signalerDonneesModifiees } from '../../base/donnees';
import { compteCourant, modeCollaborateur } from '../etat-session';
import { retirerConflit } from './file';
import { resolveurPour } from './registre';
import { ERREUR_SANS_RESOLUTION } from './textes';
import type { ChoixConflit, ConflitSync, ResultatResolution } from './types';

/** The last message of a package or conflict operation; the team screen's package line shows it. */
export const messageSynchronisation = signal('');

export async function resoudreConflit(conflit: ConflitSync, choix: ChoixConflit): Promise<ResultatResolution> {
  const collaborateur = modeCollaborateur.peek();
  const resolveur = resolveurPour(conflit.source, collaborateur ? 'collaborateur' : 'principal');
  let r: ResultatResolution;
  if (!resolveur) r = { ok: false, message: ERREUR_SANS_RESOLUTION };
  else {
    try {
      r = await resolveur(conflit, choix, compteCourant.peek()?.identifiant ?? 'proprietaire');
    } catch (e) {
      r = { ok: false, message: e instanceof Error ? e.message : String(e) };
    }
  }
  if (r.ok) {
    retirerConflit(conflit);
    // Written here: the open list and the counts follow (a collaborator's resolver reloads itself).
    if (!collaborateur) signalerDonneesModifiees();
  }
  messageSynchronisation.value = r.message;
  return r;
}
