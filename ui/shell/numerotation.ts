// The main device gives the quote and invoice numbers its collaborators' phones asked for: when
// records come in from them (the synchronisation cycle moves the "data changed" signal), the
// asked campaigns are numbered in one batch and published at once. Phones never number.
import { effect } from '@preact/signals';
import { compteCourant, modeCollaborateur } from '../accounts/etat-session';
import { revisionDonnees, signalerDonneesModifiees } from '../base/donnees';
import { structure } from '../records/structure/etat';
import { validiteDevisJours } from '../records/structure/commercial';

/** Changes come in bursts (a cycle writes slice after slice): numbered once they settle. */
const DELAI_APRES_CHANGEMENT_MS = 300;

export function installerNumerotationDemandee(): () => void {
  let premier = true;
  let minuterie: number | undefined;
  let enCours = false;
  let encore = false;

  async function numeroter(): Promise<void> {
    if (enCours) {
      encore = true;
      return;
    }
    enCours = true;
    try {
      do {
        encore = false;
        const compte = compteCourant.peek();
        if (modeCollaborateur.peek() || !compte) return;
        // Both loaded on use: the first screen's script carries neither the cycle nor the numbering.
        const { demanderCycle, partageActif } = await import('../lan/cycle');
        if (!partageActif()) return;
        const { attribuerNumerosDemandes } = await import('../documents/devis/emission');
        const n = await attribuerNumerosDemandes({ utilisateur: compte.identifiant, validiteJours: validiteDevisJours(structure.peek()) });
        if (n > 0) {
          signalerDonneesModifiees();
          void demanderCycle();
        }
      } while (encore);
    } catch {
      // Left for the next change: the requests stay on their campaigns until numbered.
    } finally {
      enCours = false;
    }
  }

  const arret = effect(() => {
    void revisionDonnees.value;
    if (premier) {
      premier = false;
      return;
    }
    clearTimeout(minuterie);
    minuterie = window.setTimeout(() => void numeroter(), DELAI_APRES_CHANGEMENT_MS);
  });
  return () => {
    arret();
    clearTimeout(minuterie);
  };
}
