// `resoudreConflit`: settles one conflict through the resolver registered for its source on this
// kind of device, then takes it off the list. A failure leaves the conflict waiting.
import { signal } from '@preact/signals';
import { estTableModule, lireFiche } from '../../records/db';
import { compteCourant, modeCollaborateur } from '../etat-session';
import { reecrireConflits, retirerConflit } from './file';
import { avecLocaleActuelle } from './liste';
import { resolveurPour } from './registre';
import { ERREUR_SANS_RESOLUTION } from './textes';
import type { ChoixConflit, ConflitSync, ResultatResolution } from './types';

/** The last message of a package or conflict operation; the team screen's package line shows it. */
export const messageSynchronisation = signal('');

/** The other conflicts of a record settled here now compare against what is stored. */
async function actualiserVoisins(conflit: ConflitSync): Promise<void> {
  if (!estTableModule(conflit.table)) return;
  const actuelle = await lireFiche(conflit.table, conflit.id);
  await reecrireConflits((liste) => avecLocaleActuelle(liste, conflit.table, conflit.id, actuelle));
}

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
    // Settled: a failure to update the stored list only means it is offered once more.
    try {
      await retirerConflit(conflit);
      const ecritIci = !collaborateur || conflit.source === 'paquet';
      if (ecritIci) await actualiserVoisins(conflit);
    } catch {
      // The dialog has moved on; the stored copy is dropped at the next settlement or start.
    }
  }
  messageSynchronisation.value = r.message;
  return r;
}
