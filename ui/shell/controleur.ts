// Operations of the application controller: boot, navigation with its history and guard, the
// back handler, record counts, sign-in, lock and owner creation. Screens call these; they change
// the signals of etat.ts.
import { batch, signal } from '@preact/signals';
import { CATALOGUE, moduleParId } from '../records/catalogue';
import { paysParCode } from '../records/champs/pays';
import { lireComptes, lireFiches, lireMeta, lireParametre, type Compte, type EntreeJournal, type TableModule } from '../records/db';
import { lireJournalRecent } from '../records/journal';
import { enregistrerCompteProprietaire } from '../accounts/proprietaire';
import {
  RAISON_DEMARRAGE,
  RAISON_MANUELLE,
  compteDeSession,
  ecrireMarqueurSession,
  effacerMarqueurSession,
  lireMarqueurSession,
} from '../accounts/session';
import { actionsCollaborateur, MESSAGE_DECONNEXION_MANUELLE } from './collaborateur';
import { detecterModeCollaborateur } from './detection';
import { ecranAutorise } from './droits';
import * as etat from './etat';
import { hotePresent, invoquerHote } from './hote';
import { empilerHistorique, resoudreRetour, type EntreeNavigation } from './navigation';
import type { IdEcran } from './registre';
import { CLE_STRUCTURE, fusionnerStructure, type StructureOrganisme } from './structure';

/** Window events of the back request. */
export const EVENEMENT_RETOUR = 'quorix-back';
export const EVENEMENT_RETOUR_CALENDRIER = 'quorix-back-cal';
export const EVENEMENT_RETOUR_MODULE = 'quorix-back-module';

/** The 80 latest journal entries, loaded each time the journal screen opens. */
export const entreesJournal = signal<EntreeJournal[]>([]);

function defiler(): void {
  try {
    globalThis.scrollTo?.(0, 0);
  } catch {
    /* no window (tests) */
  }
}

export function entreeCourante(): EntreeNavigation {
  const ecran = etat.ecranCourant.value;
  return ecran === 'module' ? { ecran, moduleId: etat.moduleCourant.value } : { ecran };
}

export function fermerTiroirs(): void {
  etat.tiroirPrincipalOuvert.value = false;
  etat.tiroirPlusOuvert.value = false;
}

export function basculerTiroirPrincipal(): void {
  batch(() => {
    etat.tiroirPrincipalOuvert.value = !etat.tiroirPrincipalOuvert.value;
    etat.tiroirPlusOuvert.value = false;
  });
}

export function basculerTiroirPlus(): void {
  batch(() => {
    etat.tiroirPlusOuvert.value = !etat.tiroirPlusOuvert.value;
    etat.tiroirPrincipalOuvert.value = false;
  });
}

/** Runs a navigation now, or holds it behind the unsaved-changes dialog. */
export function protegerNavigation(action: () => void): void {
  if (etat.ecranCourant.value === 'module' && etat.dirty.value) {
    fermerTiroirs();
    etat.navigationEnAttente.value = action;
    return;
  }
  action();
}

/** "Continuer la saisie": stay on the form. */
export function continuerSaisie(): void {
  etat.navigationEnAttente.value = null;
}

/** "Quitter sans enregistrer": drop the changes and run the held navigation. */
export function quitterSansEnregistrer(): void {
  const action = etat.navigationEnAttente.value;
  etat.navigationEnAttente.value = null;
  etat.dirty.value = false;
  action?.();
}

export function ouvrirModule(moduleId: string): void {
  protegerNavigation(() => {
    batch(() => {
      etat.historique.value = empilerHistorique(etat.historique.value, entreeCourante(), { ecran: 'module', moduleId });
      etat.dirty.value = false;
      etat.vueEspace.value = 'liste';
      etat.moduleCourant.value = moduleId;
      etat.ecranCourant.value = 'module';
      fermerTiroirs();
    });
    defiler();
  });
}

export function ecranPermis(ecran: IdEcran): boolean {
  return ecranAutorise(ecran, etat.permissions.value, etat.modeCollaborateur.value);
}

export function ouvrirEcran(ecran: IdEcran, reinitialiser = false): void {
  if (!ecranPermis(ecran)) return;
  protegerNavigation(() => {
    batch(() => {
      etat.historique.value =
        reinitialiser || ecran === 'accueil' ? [] : empilerHistorique(etat.historique.value, entreeCourante(), { ecran });
      etat.dirty.value = false;
      etat.vueEspace.value = 'liste';
      etat.ecranCourant.value = ecran;
      fermerTiroirs();
    });
    defiler();
    void apresOuverture(ecran);
  });
}

async function apresOuverture(ecran: IdEcran): Promise<void> {
  try {
    if (ecran === 'accueil') await compterFiches();
    else if (ecran === 'equipe') etat.comptes.value = await lireComptes();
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

/** The back handler: the first rule that applies consumes the request. */
export function gererRetour(): void {
  if (globalThis.document?.querySelector('.quorix-cal-popover')) {
    globalThis.dispatchEvent(new CustomEvent(EVENEMENT_RETOUR_CALENDRIER));
    return;
  }
  if (etat.navigationEnAttente.value) {
    etat.navigationEnAttente.value = null;
    return;
  }
  if (etat.dialogueSauvegarde.value) {
    etat.dialogueSauvegarde.value = null;
    return;
  }
  if (etat.conflits.value.length > 0) {
    etat.conflits.value = [];
    return;
  }
  if (etat.tiroirPrincipalOuvert.value || etat.tiroirPlusOuvert.value) {
    fermerTiroirs();
    return;
  }
  const offert = new CustomEvent(EVENEMENT_RETOUR_MODULE, { cancelable: true });
  if (globalThis.dispatchEvent && !globalThis.dispatchEvent(offert)) return;
  const { precedent, nouvellePile } = resoudreRetour(etat.historique.value, entreeCourante());
  if (!precedent) return;
  batch(() => {
    etat.historique.value = nouvellePile;
    if (precedent.ecran === 'module' && precedent.moduleId) etat.moduleCourant.value = precedent.moduleId;
    etat.ecranCourant.value = precedent.ecran;
  });
  if (precedent.ecran === 'accueil') void compterFiches();
}

/** Refreshes the per-module counts of records that are not practice records. */
export async function compterFiches(): Promise<void> {
  const nonFormation = (liste: unknown) =>
    Array.isArray(liste) ? liste.filter((f) => !(f && typeof f === 'object' && (f as { est_formation?: unknown }).est_formation === true)).length : 0;
  const resultat: Record<string, number> = {};
  if (etat.modeCollaborateur.value) {
    for (const m of CATALOGUE) resultat[m.id] = nonFormation(etat.tablesExternes.value[m.table]);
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
  etat.compteurs.value = resultat;
}

// --- Sessions -------------------------------------------------------------------------------

/** The sign-in screen found the account whose PIN matched. */
export function connecter(compte: Compte): void {
  ecrireMarqueurSession(compte.id);
  batch(() => {
    etat.compteCourant.value = compte;
    etat.verrouille.value = false;
    etat.raisonVerrouillage.value = '';
    etat.ecranCourant.value = 'accueil';
    etat.historique.value = [];
    etat.dirty.value = false;
    etat.vueEspace.value = 'liste';
  });
  defiler();
  void compterFiches();
}

/** Locks the session with a reason (main device). */
export function verrouillerAvecRaison(raison: string): void {
  effacerMarqueurSession();
  batch(() => {
    etat.raisonVerrouillage.value = raison;
    etat.verrouille.value = true;
    fermerTiroirs();
    // Whatever was held behind a dialog is gone with the session; the backup dialog may hold a
    // passphrase, so it does not wait behind the lock either.
    etat.navigationEnAttente.value = null;
    etat.dialogueSauvegarde.value = null;
  });
  // The sign-in screen lists the accounts as stored now (the team screen may have changed them).
  void lireComptes().then(
    (tous) => {
      if (tous.length > 0) etat.comptes.value = tous;
    },
    () => undefined,
  );
}

/** The padlock: lock on the main device, disconnect on a collaborator device. */
export function verrouillerSession(): void {
  if (etat.modeCollaborateur.value) {
    fermerTiroirs();
    void actionsCollaborateur().deconnecter(MESSAGE_DECONNEXION_MANUELLE);
    return;
  }
  verrouillerAvecRaison(RAISON_MANUELLE);
}

/** Adopts an organisation identity (merged over the defaults) and what depends on it. */
export function adopterStructure(valeur: unknown): void {
  const s = fusionnerStructure(valeur);
  etat.structure.value = s;
  etat.prefixeTelephoneEquipe.value = `${paysParCode(s.paysCode).indicatif} `;
}

/** The wizard's `onTerminer`: create the owner, open the session and show the dashboard. */
export async function creerCompteProprietaire(identifiant: string, pin: string, identite: StructureOrganisme): Promise<void> {
  const compte = await enregistrerCompteProprietaire(identifiant, pin, identite);
  ecrireMarqueurSession(compte.id);
  batch(() => {
    etat.compteCourant.value = compte;
    etat.comptes.value = [compte];
    etat.verrouille.value = false;
    etat.raisonVerrouillage.value = '';
    adopterStructure(identite);
    etat.ecranCourant.value = 'accueil';
    etat.historique.value = [];
  });
  defiler();
  await compterFiches();
}

/** A collaborator signed in from the join screen with a token. */
export function connecterCollaborateur(jeton: string, compte: Compte, identite?: unknown): void {
  batch(() => {
    etat.jetonCollaborateur.value = jeton;
    etat.compteCourant.value = compte;
    etat.messageRejoindre.value = '';
    if (identite !== undefined) adopterStructure(identite);
    etat.ecranCourant.value = 'accueil';
    etat.historique.value = [];
  });
}

// --- Boot -----------------------------------------------------------------------------------

export const MESSAGE_BASE_INACCESSIBLE = 'Base de données locale inaccessible : ';

/** The boot sequence; runs once when the controller is first shown. */
export async function demarrer(): Promise<void> {
  const detection = await detecterModeCollaborateur();
  if (detection.estSecondaire) {
    etat.detection.value = detection;
    etat.modeCollaborateur.value = true;
    try {
      await actionsCollaborateur().restaurerSession();
    } finally {
      etat.pret.value = true;
    }
    return;
  }
  etat.detection.value = detection;

  let tous: Compte[];
  try {
    tous = await lireComptes();
  } catch (e) {
    // Without the accounts nothing can be shown safely (not even the wizard: it would create a
    // second owner once the database comes back).
    etat.erreurDemarrage.value = MESSAGE_BASE_INACCESSIBLE + (e instanceof Error ? e.message : String(e));
    etat.pret.value = true;
    return;
  }
  etat.comptes.value = tous;
  if (tous.length > 0) {
    const compte = compteDeSession(tous, lireMarqueurSession());
    if (compte) {
      etat.compteCourant.value = compte;
      etat.verrouille.value = false;
    } else {
      etat.compteCourant.value = null;
      etat.raisonVerrouillage.value = RAISON_DEMARRAGE;
      etat.verrouille.value = true;
    }
  }

  try {
    const valeur = await lireParametre(CLE_STRUCTURE);
    if (valeur !== undefined) adopterStructure(valeur);
  } catch {
    // The defaults stay.
  }
  try {
    const liste = await lireMeta('invitations_equipe');
    if (Array.isArray(liste)) etat.invitations.value = liste;
  } catch {
    // No invitations.
  }
  if (hotePresent()) {
    const r = await invoquerHote<Partial<etat.EtatServeurWifi>>('etat_serveur_wifi');
    if (r.ok && r.valeur && typeof r.valeur === 'object') etat.etatServeurWifi.value = { ...etat.etatServeurWifiInitial(), ...r.valeur };
  }
  await compterFiches();
  etat.pret.value = true;
}

/** The definition of the module shown by the workspace (the first one for an unknown id). */
export function moduleAffiche() {
  return moduleParId(etat.moduleCourant.value) ?? CATALOGUE[0]!;
}
