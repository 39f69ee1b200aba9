// State of the team-management screen, kept while the application runs (the form keeps its
// role, number and network name between visits, as the owner left them).
import { signal } from '@preact/signals';
import type { Invitation } from '../invitations';
import { NOM_WIFI_DEFAUT, type FormulaireCollaborateur } from './regles';

export const formulaireVide = (telephone: string): FormulaireCollaborateur => ({
  nom: '',
  identifiant: '',
  motDePasse: '',
  pin: '',
  role: 'operateur',
  telephone,
  nomWifi: NOM_WIFI_DEFAUT,
});

export const formulaire = signal<FormulaireCollaborateur | null>(null);
/** The invitation just generated, shown in the invitation block. */
export const invitationCourante = signal<Invitation | null>(null);
export const codeSaisi = signal('');
/** The screen's message line. */
export const messageEquipe = signal('');
