// Shared state of the application controller: small signals that screens read and that the
// controller's operations (controleur.ts) change. Nothing here is persisted.
import { computed, signal } from '@preact/signals';
import { CATALOGUE } from '../records/catalogue';
import type { Compte } from '../records/db';
import type { EntreeFile } from '../lan/mutation';
import { permissionsDuRole } from '../accounts/roles';
import type { ConflitSync } from '../accounts/conflits/types';
import type { DialogueSauvegarde } from '../accounts/sauvegarde/types';
import type { PreferencesAffichage } from './affichage';
import type { EntreeNavigation } from './navigation';
import type { IdEcran } from './registre';
import { structureParDefaut, type StructureOrganisme } from './structure';
import type { Theme } from './theme';

export type VueEspace = 'liste' | 'formulaire' | 'fiche';

/** What the collaborator-mode detection found (the LAN client fills the informative keys). */
export interface DetectionCollaborateur {
  estSecondaire: boolean;
  inviteParam: string;
  app_nom?: string;
  app_version?: string;
  structure_nom?: string;
  revision?: number;
}

/** Last known state of the LAN server, as `etat_serveur_wifi` answers it. */
export interface EtatServeurWifi {
  actif: boolean;
  ip: string;
  port: number;
  url_base: string;
  sessions: unknown[];
  revision: number;
  [autre: string]: unknown;
}

export const etatServeurWifiInitial = (): EtatServeurWifi => ({
  actif: false,
  ip: '127.0.0.1',
  port: 47820,
  url_base: '',
  sessions: [],
  revision: 0,
});

export const pret = signal(false);
/** A boot failure that leaves nothing usable (the local database cannot be opened). */
export const erreurDemarrage = signal('');
export const modeCollaborateur = signal(false);
export const detection = signal<DetectionCollaborateur>({ estSecondaire: false, inviteParam: '' });
export const compteCourant = signal<Compte | null>(null);
export const comptes = signal<Compte[]>([]);
export const verrouille = signal(false);
export const raisonVerrouillage = signal('');
export const structure = signal<StructureOrganisme>(structureParDefaut());
export const ecranCourant = signal<IdEcran>('accueil');
export const moduleCourant = signal<string>(CATALOGUE[0]!.id);
export const historique = signal<EntreeNavigation[]>([]);
export const dirty = signal(false);
export const vueEspace = signal<VueEspace>('liste');
/** A navigation held back by the unsaved-changes dialog (the dialog shows while set). */
export const navigationEnAttente = signal<(() => void) | null>(null);
export const modeFormation = signal(false);
export const theme = signal<Theme>('clair');
export const affichage = signal<PreferencesAffichage>({ hauteurChampPx: 44, espacementLibellePx: 8 });
export const telephone = signal(false);
/** Document orientations per kind; the document settings feature owns their shape. */
export const orientations = signal<Record<string, string>>({});
export const tiroirPrincipalOuvert = signal(false);
export const tiroirPlusOuvert = signal(false);
export const barreLateraleRepliee = signal(false);
/** Per module id, the number of its records that are not practice records. */
export const compteurs = signal<Record<string, number>>({});
/** Version conflicts waiting for the user, first shown first (the conflict queue feeds it). */
export const conflits = signal<ConflitSync[]>([]);
/** The open backup or restore dialog, if any. */
export const dialogueSauvegarde = signal<DialogueSauvegarde | null>(null);
export const etatServeurWifi = signal<EtatServeurWifi>(etatServeurWifiInitial());
export const messageParametres = signal('');
/** Team invitations read at boot (the team feature owns their shape). */
export const invitations = signal<unknown[]>([]);
/** Dialling code of the organisation's country plus a space, prefilled in team phone fields. */
export const prefixeTelephoneEquipe = signal('');

// Collaborator session (the LAN client fills these).
export const jetonCollaborateur = signal('');
export const connexionWifi = signal(true);
export const tablesExternes = signal<Record<string, unknown[]>>({});
/** The signed-in collaborator's changes waiting for the main device. */
export const fileHorsLigne = signal<readonly EntreeFile[]>([]);
/** Changes queued on this browser by other collaborator accounts. */
export const autresOperationsEnAttente = signal(0);
/** The connection banner's notice (queued changes the main device refused). */
export const avisWifi = signal('');
export const messageRejoindre = signal('');

/** The current account's id: watchers key on it, not on the account object a refresh may replace. */
export const idCompteCourant = computed(() => compteCourant.value?.id ?? '');

/** Rights of the current account, recomputed whenever it changes. */
export const permissions = computed(() => permissionsDuRole(compteCourant.value?.role));

export const totalFiches = computed(() => Object.values(compteurs.value).reduce((s, n) => s + n, 0));

/** Back to the state of a page that has just loaded (used by tests). */
export function reinitialiserEtat(): void {
  pret.value = false;
  erreurDemarrage.value = '';
  modeCollaborateur.value = false;
  detection.value = { estSecondaire: false, inviteParam: '' };
  compteCourant.value = null;
  comptes.value = [];
  verrouille.value = false;
  raisonVerrouillage.value = '';
  structure.value = structureParDefaut();
  ecranCourant.value = 'accueil';
  moduleCourant.value = CATALOGUE[0]!.id;
  historique.value = [];
  dirty.value = false;
  vueEspace.value = 'liste';
  navigationEnAttente.value = null;
  modeFormation.value = false;
  tiroirPrincipalOuvert.value = false;
  tiroirPlusOuvert.value = false;
  barreLateraleRepliee.value = false;
  compteurs.value = {};
  conflits.value = [];
  dialogueSauvegarde.value = null;
  etatServeurWifi.value = etatServeurWifiInitial();
  messageParametres.value = '';
  invitations.value = [];
  prefixeTelephoneEquipe.value = '';
  jetonCollaborateur.value = '';
  connexionWifi.value = true;
  tablesExternes.value = {};
  fileHorsLigne.value = [];
  autresOperationsEnAttente.value = 0;
  avisWifi.value = '';
  messageRejoindre.value = '';
}
