// Theme and display preferences as the controller holds them: read per account, applied and
// stored on every change.
import { appliquerAffichage, lireAffichage, type PreferencesAffichage } from './affichage';
import { affichage, compteCourant, telephone, theme } from './etat';
import { themeInverse } from './theme';

export function basculerTheme(): void {
  theme.value = themeInverse(theme.value);
}

/** The settings screen's sliders and reset: apply, and remember that the user chose them. */
export function changerAffichage(p: PreferencesAffichage): void {
  affichage.value = appliquerAffichage(p, compteCourant.value?.id, true, telephone.value);
}

/** Re-reads the preferences of the current account for the current layout. */
export function relireAffichage(): void {
  affichage.value = lireAffichage(compteCourant.value?.id, telephone.value);
}
