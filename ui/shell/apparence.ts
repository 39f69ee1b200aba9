// Theme and display preferences as the controller holds them: read per account, applied and
// stored on every change.
import { appliquerAffichage, type PreferencesAffichage } from './affichage';
import { compteCourant } from '../accounts/etat-session';
import { telephone } from '../base/telephone';
import { affichage, theme } from './etat';
import { themeInverse } from './theme';

export function basculerTheme(): void {
  theme.value = themeInverse(theme.value);
}

/** The settings screen's sliders (a user's choice) and reset (back to the layout's defaults). */
export function changerAffichage(p: PreferencesAffichage, personnalise = true): void {
  affichage.value = appliquerAffichage(p, compteCourant.value?.id, personnalise, telephone.value);
}
