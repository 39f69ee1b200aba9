// The dashboard's "Charger des exemples (5 modules)": the sample records of every module, written
// as the signed-in account (every view of the records follows the database's change feed). A
// failure is shown on the dashboard (nothing is written: one transaction) and the button stays for
// another try.
import { signal } from '@preact/signals';
import { genererExemples } from '../records/exemples';
import { compteCourant } from '../accounts/etat-session';

export const MESSAGE_ECHEC_EXEMPLES = "Impossible de charger les exemples : rien n'a été enregistré. Réessayez.";

export const exemplesEnCours = signal(false);
/** The last failure's message, empty when the last run succeeded or the user closed it. */
export const erreurExemples = signal('');

export async function chargerExemples(): Promise<void> {
  if (exemplesEnCours.value) return;
  exemplesEnCours.value = true;
  erreurExemples.value = '';
  try {
    await genererExemples(compteCourant.value?.identifiant ?? 'proprietaire');
  } catch {
    erreurExemples.value = MESSAGE_ECHEC_EXEMPLES;
  } finally {
    exemplesEnCours.value = false;
  }
}
