// The dashboard's "Charger des exemples" button calls the sample generator of the records core,
// which registers itself here; without one the button is not offered.
import { signal } from '@preact/signals';
import { compterFiches } from './controleur';
import { compteCourant } from './etat';

type GenerateurExemples = (auteur: string) => Promise<unknown>;

let generateur: GenerateurExemples | null = null;
export const exemplesDisponibles = signal(false);
export const exemplesEnCours = signal(false);

export function definirGenerateurExemples(g: GenerateurExemples | null): void {
  generateur = g;
  exemplesDisponibles.value = g !== null;
}

/** Creates the sample records of every module as the current account, then recounts. */
export async function chargerExemples(): Promise<void> {
  if (!generateur || exemplesEnCours.value) return;
  exemplesEnCours.value = true;
  try {
    await generateur(compteCourant.value?.identifiant ?? 'proprietaire');
  } finally {
    exemplesEnCours.value = false;
    await compterFiches();
  }
}
