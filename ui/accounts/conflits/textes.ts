// Texts of the conflict dialog and of its resolutions.
import type { ChoixConflit, SourceConflit } from './types';

export const ETIQUETTE_DIALOGUE_CONFLITS = 'Résolution de conflit de synchronisation';
export const TEXTE_CONFLIT =
  "Cette fiche a été modifiée en parallèle sur deux appareils. Comparez les champs ci-dessous et choisissez la version à conserver : aucune donnée n'est écrasée silencieusement.";
export const BOUTON_REPORTER = 'Reporter';
export const BOUTON_PRENDRE_DISTANT = 'Prendre la version distante';
export const BOUTON_GARDER_LOCAL = 'Garder ma version locale';
export const COLONNE_CHAMP = 'Champ';
export const METADONNEES_SEULES = 'Les deux versions ne diffèrent que par leurs informations techniques (création, type de fiche).';

export function titreConflits(restants: number): string {
  return `Conflit de synchronisation (${restants} restant${restants > 1 ? 's' : ''})`;
}

export function badgeSource(source: SourceConflit): string {
  if (source === 'saisie') return 'Saisie non enregistrée';
  return source === 'wifi' ? 'Conflit Wi-Fi (HTTP 409)' : 'Conflit paquet local (.json)';
}

/** What the two sides are called: a refused save sets what was typed against what is stored. */
export function entetesConflit(source: SourceConflit, versionLocale: number, versionDistante: number): { locale: string; distante: string } {
  if (source === 'saisie') return { locale: `Version enregistrée (v${versionLocale})`, distante: `Ma saisie non enregistrée (v${versionDistante})` };
  return { locale: `Ma version locale (v${versionLocale})`, distante: `Version distante / Maître (v${versionDistante})` };
}

/** The two choices' buttons: keep the local side, take the other one. */
export function boutonsConflit(source: SourceConflit): { garder: string; prendre: string } {
  if (source === 'saisie') return { garder: 'Garder la version enregistrée', prendre: 'Enregistrer ma saisie' };
  return { garder: BOUTON_GARDER_LOCAL, prendre: BOUTON_PRENDRE_DISTANT };
}

export function messageResolution(id: string, choix: ChoixConflit): string {
  return `Conflit résolu sur ${id.slice(0, 10)} (${choix === 'local' ? 'version locale conservée' : 'version distante appliquée'}).`;
}

export const ERREUR_RESOLUTION = 'Résolution impossible : la fiche locale est restée inchangée.';
export const ERREUR_CONFLIT_PERIME =
  'La fiche a encore changé depuis ce conflit : la comparaison montre maintenant sa dernière version. Choisissez de nouveau.';
/** A collaborator's "keep mine" met a newer version on the main device: a new comparison replaces this one. */
export const MESSAGE_CONFLIT_RENOUVELE =
  "La fiche a encore changé sur l'appareil maître : comparez votre version avec sa dernière version.";
export const ERREUR_SANS_RESOLUTION = 'Aucune méthode de résolution pour ce conflit sur cet appareil.';

/** Column header of a side that is a deletion. */
export const ENTETE_LOCALE_SUPPRIMEE = 'Ma version locale (fiche supprimée)';
export const ENTETE_DISTANTE_SUPPRIMEE = 'Version distante / Maître (fiche supprimée)';
/** What a deleted side shows in each row. */
export const VALEUR_SUPPRIMEE = 'supprimée';
export const NOTE_SUPPRESSION_LOCALE = "Cette fiche a été supprimée ici pendant que l'autre appareil la modifiait.";
export const NOTE_SUPPRESSION_DISTANTE = "L'autre appareil a supprimé cette fiche pendant qu'elle était modifiée ici.";

/** The banner that reopens the dialog while conflicts wait. */
export function texteConflitsEnAttente(n: number): string {
  return `${n} conflit${n > 1 ? 's' : ''} de synchronisation en attente : aucune version n'est perdue tant que vous n'avez pas choisi.`;
}
export const BOUTON_EXAMINER_CONFLITS = 'Examiner';
