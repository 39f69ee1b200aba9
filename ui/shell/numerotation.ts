// The main device gives the quote and invoice numbers its collaborators' phones asked for: when a
// change from outside the workspace touches campaigns (the synchronisation cycle taking a phone's
// change in), the asked ones among them are numbered in one batch and published at once. The
// first pass of a session looks at every campaign, for requests taken in before a crash. Phones
// never number.
import { compteCourant, modeCollaborateur } from '../accounts/etat-session';
import { ecouterEcritures, type TableModule } from '../records/db';
import { module1 } from '../records/catalogue';
import { structure } from '../records/structure/etat';
import { validiteDevisJours } from '../records/structure/commercial';

/** Changes come in bursts (a cycle writes slice after slice): numbered once they settle. */
const DELAI_APRES_CHANGEMENT_MS = 300;

export function installerNumerotationDemandee(): () => void {
  let minuterie: number | undefined;
  let enCours = false;
  /** Campaigns touched since the last pass; null: look at them all. */
  let touchees: Set<string> | null = null;
  let premierePasse = true;

  async function numeroter(): Promise<void> {
    if (enCours) return;
    const compte = compteCourant.peek();
    if (modeCollaborateur.peek() || !compte) return;
    enCours = true;
    try {
      // Both loaded on use: the first screen's script carries neither the cycle nor the numbering.
      const { demanderCycle, partageActif } = await import('../lan/maitre/cycle');
      if (!partageActif()) return;
      const ids = premierePasse ? undefined : touchees;
      touchees = new Set();
      premierePasse = false;
      const { attribuerNumerosDemandes } = await import('../documents/devis/emission');
      const n = await attribuerNumerosDemandes({ utilisateur: compte.identifiant, validiteJours: validiteDevisJours(structure.peek()) }, ids ?? undefined);
      if (n > 0) void demanderCycle();
    } catch {
      // Left for the next change: the requests stay on their campaigns until numbered.
      premierePasse = true;
    } finally {
      enCours = false;
      if (touchees && touchees.size > 0) planifier();
    }
  }

  function planifier(): void {
    clearTimeout(minuterie);
    minuterie = window.setTimeout(() => void numeroter(), DELAI_APRES_CHANGEMENT_MS);
  }

  const arret = ecouterEcritures((e) => {
    const campagnes = e.fiches.get(module1.table as TableModule);
    // The workspace's own writes never carry a phone's request.
    if (!campagnes || e.origine === 'espace') return;
    touchees ??= new Set();
    for (const id of campagnes.ecrites) touchees.add(id);
    if (e.enBloc) premierePasse = true;
    if (campagnes.ecrites.size > 0 || e.enBloc) planifier();
  });
  return () => {
    arret();
    clearTimeout(minuterie);
  };
}
