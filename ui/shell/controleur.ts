// Navigation operations of the application controller: screens and modules with the history and
// the unsaved-changes guard, drawers, the back handler and the record counts. Screens call these;
// they change the frame's signals (etat.ts) and the owners' ones. Sessions live in sessions.ts, the boot in demarrage.ts.
import { batch, signal } from '@preact/signals';
import { CATALOGUE, moduleParId } from '../records/catalogue';
import { lireComptes, lireFiches, lireJournalRecent, type EntreeJournal, type TableModule } from '../records/db';
import { creerGardeDernier } from '../base/garde-dernier';
import { demanderEspace } from './canal-espace';
import { enregistrerCoucheRetour, fermerPremiereCouche } from '../base/couches-retour';
import { ecranAutorise } from './droits';
import { conflits } from '../accounts/conflits/etat';
import { comptes, modeCollaborateur, permissions } from '../accounts/etat-session';
import { dialogueSauvegarde } from '../accounts/sauvegarde/etat';
import { tablesExternes } from '../lan/collaborateur/etat';
import { EVENEMENT_RETOUR_MODULE, vueEspace } from '../records/espace/vue';
import { EVENEMENT_RETOUR_CALENDRIER } from '../records/dates/textes';
import {
  compteurs,
  dirty,
  ecranCourant,
  historique,
  modeFormation,
  moduleCourant,
  navigationEnAttente,
  tiroirPlusOuvert,
  tiroirPrincipalOuvert,
} from './etat';
import { empilerHistorique, resoudreRetour, type EntreeNavigation } from './navigation';
import type { IdEcran } from './registre';

/** Window events of the back request. */
export const EVENEMENT_RETOUR = 'quorix-back';
// The calendar pop-up and the workspace declare the back events they listen to.
export { EVENEMENT_RETOUR_CALENDRIER } from '../records/dates/textes';
export { EVENEMENT_RETOUR_MODULE } from '../records/espace/vue';

/** The 80 latest journal entries, loaded each time the journal screen opens. */
export const entreesJournal = signal<EntreeJournal[]>([]);

export function defiler(): void {
  try {
    globalThis.scrollTo?.(0, 0);
  } catch {
    /* no window (tests) */
  }
}

export function entreeCourante(): EntreeNavigation {
  const ecran = ecranCourant.value;
  return ecran === 'module' ? { ecran, moduleId: moduleCourant.value } : { ecran };
}

export function fermerTiroirs(): void {
  tiroirPrincipalOuvert.value = false;
  tiroirPlusOuvert.value = false;
}

export function basculerTiroirPrincipal(): void {
  batch(() => {
    tiroirPrincipalOuvert.value = !tiroirPrincipalOuvert.value;
    tiroirPlusOuvert.value = false;
  });
}

export function basculerTiroirPlus(): void {
  batch(() => {
    tiroirPlusOuvert.value = !tiroirPlusOuvert.value;
    tiroirPrincipalOuvert.value = false;
  });
}

/** Runs a navigation now, or holds it behind the unsaved-changes dialog. */
export function protegerNavigation(action: () => void): void {
  if (ecranCourant.value === 'module' && dirty.value) {
    fermerTiroirs();
    navigationEnAttente.value = action;
    return;
  }
  action();
}

/** "Continuer la saisie": stay on the form. */
export function continuerSaisie(): void {
  navigationEnAttente.value = null;
}

/** "Quitter sans enregistrer": drop the changes and run the held navigation. */
export function quitterSansEnregistrer(): void {
  const action = navigationEnAttente.value;
  navigationEnAttente.value = null;
  dirty.value = false;
  action?.();
}

export interface OptionsOuvertureModule {
  /** Turns the training mode on or off on the way (training's "start practice"). */
  formation?: boolean;
}

/**
 * Opens a module's workspace, also the one already open: the workspace always starts again from
 * its list (the shell and the workspace then agree on the view and on unsaved changes).
 */
export function ouvrirModule(moduleId: string, options: OptionsOuvertureModule = {}): void {
  protegerNavigation(() => {
    batch(() => {
      historique.value = empilerHistorique(historique.value, entreeCourante(), { ecran: 'module', moduleId });
      dirty.value = false;
      vueEspace.value = 'liste';
      if (options.formation !== undefined) modeFormation.value = options.formation;
      moduleCourant.value = moduleId;
      ecranCourant.value = 'module';
      fermerTiroirs();
      demanderEspace('ouvrir');
    });
    defiler();
  });
}

/** Asks the open workspace to go back to its list (through its unsaved-changes guard). */
export function revenirListeModule(): void {
  if (ecranCourant.value === 'module') demanderEspace('liste');
}

export function ecranPermis(ecran: IdEcran): boolean {
  return ecranAutorise(ecran, permissions.value, modeCollaborateur.value);
}

export function ouvrirEcran(ecran: IdEcran, reinitialiser = false): void {
  if (!ecranPermis(ecran)) return;
  protegerNavigation(() => {
    batch(() => {
      historique.value =
        reinitialiser || ecran === 'accueil' ? [] : empilerHistorique(historique.value, entreeCourante(), { ecran });
      dirty.value = false;
      vueEspace.value = 'liste';
      ecranCourant.value = ecran;
      fermerTiroirs();
    });
    defiler();
    void apresOuverture(ecran);
  });
}

async function apresOuverture(ecran: IdEcran): Promise<void> {
  try {
    if (ecran === 'accueil') await compterFiches();
    else if (ecran === 'equipe') comptes.value = await lireComptes();
    else if (ecran === 'journal') entreesJournal.value = await lireJournalRecent(80);
    // "parametres" reloads the document orientations once the document settings exist.
  } catch {
    // A failed reload keeps what the screen showed before.
  }
}

/** Raises the back request; the back handler decides what it means. */
export function demanderRetour(): void {
  globalThis.dispatchEvent?.(new CustomEvent(EVENEMENT_RETOUR));
}

/**
 * The layers of the back rule, in its order: the calendar pop-up, the unsaved-changes dialog,
 * the registered layers, the drawers. Closes the first open one; false when none was open.
 */
export function fermerCoucheOuverte(): boolean {
  if (globalThis.document?.querySelector('.quorix-cal-popover')) {
    globalThis.dispatchEvent(new CustomEvent(EVENEMENT_RETOUR_CALENDRIER));
    return true;
  }
  if (navigationEnAttente.value) {
    navigationEnAttente.value = null;
    return true;
  }
  if (fermerPremiereCouche()) return true;
  if (tiroirPrincipalOuvert.value || tiroirPlusOuvert.value) {
    fermerTiroirs();
    return true;
  }
  return false;
}

/** Detail of the workspace's back request raised by Escape: close a layer, never leave a view. */
export interface DetailRetourModule {
  couchesSeulement?: boolean;
}

/** The back handler: the first rule that applies consumes the request. */
export function gererRetour(): void {
  if (fermerCoucheOuverte()) return;
  const offert = new CustomEvent(EVENEMENT_RETOUR_MODULE, { cancelable: true });
  if (globalThis.dispatchEvent && !globalThis.dispatchEvent(offert)) return;
  const { precedent, nouvellePile } = resoudreRetour(historique.value, entreeCourante());
  if (!precedent) return;
  batch(() => {
    historique.value = nouvellePile;
    if (precedent.ecran === 'module' && precedent.moduleId) moduleCourant.value = precedent.moduleId;
    ecranCourant.value = precedent.ecran;
  });
  if (precedent.ecran === 'accueil') void compterFiches();
}

// The backup dialog and the conflict list are closed by the back rule before the drawers.
enregistrerCoucheRetour({
  nom: 'sauvegarde',
  priorite: 10,
  ouverte: () => dialogueSauvegarde.value !== null,
  fermer: () => (dialogueSauvegarde.value = null),
});
enregistrerCoucheRetour({
  nom: 'conflits',
  priorite: 20,
  ouverte: () => conflits.value.length > 0,
  fermer: () => (conflits.value = []),
});

/**
 * Escape closes the top layer in the order of the back rule (then the workspace's own layers),
 * but unlike the back request it never navigates. True when it closed something.
 */
export function gererEchap(): boolean {
  if (fermerCoucheOuverte()) return true;
  const detail: DetailRetourModule = { couchesSeulement: true };
  const offert = new CustomEvent(EVENEMENT_RETOUR_MODULE, { cancelable: true, detail });
  return globalThis.dispatchEvent !== undefined && !globalThis.dispatchEvent(offert);
}

const gardeComptage = creerGardeDernier();

/** Refreshes the per-module counts of records that are not practice records; the latest call wins. */
export async function compterFiches(): Promise<void> {
  const ticket = gardeComptage.debut();
  const nonFormation = (liste: unknown) =>
    Array.isArray(liste) ? liste.filter((f) => !(f && typeof f === 'object' && (f as { est_formation?: unknown }).est_formation === true)).length : 0;
  const resultat: Record<string, number> = {};
  if (modeCollaborateur.value) {
    for (const m of CATALOGUE) resultat[m.id] = nonFormation(tablesExternes.value[m.table]);
  } else {
    await Promise.all(
      CATALOGUE.map(async (m) => {
        try {
          resultat[m.id] = nonFormation(await lireFiches(m.table as TableModule));
        } catch {
          resultat[m.id] = 0;
        }
      }),
    );
  }
  if (gardeComptage.estDernier(ticket)) compteurs.value = resultat;
}

/** The definition of the module shown by the workspace (the first one for an unknown id). */
export function moduleAffiche() {
  return moduleParId(moduleCourant.value) ?? CATALOGUE[0]!;
}
