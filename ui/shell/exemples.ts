// The dashboard's "Charger des exemples (5 modules)": the sample records of every module, written
// as the signed-in account, then every view of the records told.
import { signal } from '@preact/signals';
import { genererExemples } from '../records/exemples';
import { signalerDonneesModifiees } from '../base/donnees';
import { compteCourant } from './etat';

export const exemplesEnCours = signal(false);

export async function chargerExemples(): Promise<void> {
  if (exemplesEnCours.value) return;
  exemplesEnCours.value = true;
  try {
    await genererExemples(compteCourant.value?.identifiant ?? 'proprietaire');
  } catch {
    // Nothing was written (one transaction); the button stays for another try.
  } finally {
    exemplesEnCours.value = false;
    signalerDonneesModifiees();
  }
}
