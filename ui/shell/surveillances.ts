// Everything the controller watches once it is shown: theme and preferences per account, the
// layout, the on-screen keyboard, the back request and the automatic end of a session. Each
// installer returns the function that removes what it set up.
import { effect } from '@preact/signals';
import { LIMITE_INACTIVITE_MS, PERIODE_CONTROLE_MS, RAISON_ARRIERE_PLAN, RAISON_INACTIVITE } from '../accounts/session';
import { surveillerInactivite } from '../accounts/verrouillage-auto';
import { appliquerAffichage, lireAffichage } from './affichage';
import { clientWifi, deconnecterCollaborateur } from './collaborateur';
import { revisionDonnees } from '../records/db';
import { compterFiches, EVENEMENT_RETOUR, gererEchap, gererRetour } from './controleur';
import { verrouillerAvecRaison } from './sessions';
import { ajusterTitre, clavierOuvert, estAffichageTelephone, estSaisieTexte, relacherTitre } from '../base/disposition';
import { compteCourant, idCompteCourant, modeCollaborateur, verrouille } from '../accounts/etat-session';
import { telephone } from '../base/telephone';
import { jetonCollaborateur } from '../lan/collaborateur/etat';
import { etatServeurWifi } from '../lan/maitre/etat-serveur';
import { hotePresent } from '../base/hote';
import { affichage, ecranCourant, pret, theme } from './etat';
import { appliquerTheme, lireTheme } from './theme';

/** Collaborator devices end their session after 5 minutes without input or hidden. */
const LIMITE_COLLABORATEUR_MS = 300_000;
export const MESSAGE_COLLABORATEUR_INACTIF = "Session Wi-Fi expirée après 5 minutes d'inactivité.";
export const MESSAGE_COLLABORATEUR_ARRIERE_PLAN = "Session Wi-Fi fermée après 5 minutes d'inactivité.";
/** Delay before re-checking the keyboard after focus leaves an element (focus may move on). */
const DELAI_SORTIE_FOCUS_MS = 40;
const CLASSE_CLAVIER = 'quorix-kb-open';

/** Theme and display preferences: re-read when the account changes, applied on every change. */
export function installerApparence(): () => void {
  const arrets = [
    effect(() => {
      const id = idCompteCourant.value || undefined;
      theme.value = lireTheme(id);
      affichage.value = lireAffichage(id, telephone.peek());
    }),
    effect(() => appliquerTheme(theme.value, idCompteCourant.value || undefined)),
    // Applies without writing back into the signal, which would wake this effect again.
    effect(() => void appliquerAffichage(affichage.value, idCompteCourant.value || undefined, undefined, telephone.peek())),
  ];
  return () => arrets.forEach((a) => a());
}

function titreEntete(): HTMLElement | null {
  return document.querySelector<HTMLElement>('[data-testid="titre-app-header"]');
}

/** Recomputes the phone layout; re-reads the preferences when it changed; fits the title. */
function recalculerDisposition(): void {
  const tel = estAffichageTelephone();
  if (tel !== telephone.peek()) {
    telephone.value = tel;
    affichage.value = lireAffichage(compteCourant.peek()?.id, tel);
  }
  const titre = titreEntete();
  if (!titre) return;
  if (tel) ajusterTitre(titre, { min: 10, max: 16.5 });
  else relacherTitre(titre);
}

export function installerDisposition(): () => void {
  telephone.value = estAffichageTelephone();
  let image = 0;
  const auProchainCadre = () => {
    cancelAnimationFrame(image);
    image = requestAnimationFrame(recalculerDisposition);
  };
  window.addEventListener('resize', recalculerDisposition);
  window.addEventListener('orientationchange', recalculerDisposition);
  const arretEffet = effect(() => {
    // Read to subscribe: the title or its box may change with any of these.
    void [idCompteCourant.value, pret.value, verrouille.value, ecranCourant.value];
    auProchainCadre();
  });
  return () => {
    cancelAnimationFrame(image);
    window.removeEventListener('resize', recalculerDisposition);
    window.removeEventListener('orientationchange', recalculerDisposition);
    arretEffet();
  };
}

export function installerClavier(): () => void {
  const racine = document.documentElement;
  const evaluer = (cible: Element | null = document.activeElement) => {
    const ouvert = clavierOuvert({
      largeurFenetre: window.innerWidth,
      hauteurInterieure: window.innerHeight,
      hauteurVisuelle: window.visualViewport?.height ?? null,
      saisieActive: estSaisieTexte(cible),
    });
    racine.classList.toggle(CLASSE_CLAVIER, ouvert);
  };
  let attente = 0;
  const surEntree = (e: FocusEvent) => {
    clearTimeout(attente);
    evaluer(e.target instanceof Element ? e.target : null);
  };
  const surSortie = () => {
    clearTimeout(attente);
    attente = window.setTimeout(() => evaluer(), DELAI_SORTIE_FOCUS_MS);
  };
  const surRedimension = () => evaluer();
  document.addEventListener('focusin', surEntree);
  document.addEventListener('focusout', surSortie);
  window.addEventListener('resize', surRedimension);
  window.visualViewport?.addEventListener('resize', surRedimension);
  return () => {
    clearTimeout(attente);
    document.removeEventListener('focusin', surEntree);
    document.removeEventListener('focusout', surSortie);
    window.removeEventListener('resize', surRedimension);
    window.visualViewport?.removeEventListener('resize', surRedimension);
    racine.classList.remove(CLASSE_CLAVIER);
  };
}

/** Records changed outside the open workspace: the counts follow. */
export function installerDonnees(): () => void {
  let premier = true;
  return effect(() => {
    void revisionDonnees.value;
    if (premier) premier = false;
    else void compterFiches();
  });
}

export function installerRetour(): () => void {
  const surRetour = () => gererRetour();
  // Escape that no inner layer (calendar, help bubble) took closes the top layer.
  const surTouche = (e: KeyboardEvent) => {
    if (e.key === 'Escape' && !e.defaultPrevented && gererEchap()) e.preventDefault();
  };
  window.addEventListener(EVENEMENT_RETOUR, surRetour);
  window.addEventListener('keydown', surTouche);
  return () => {
    window.removeEventListener(EVENEMENT_RETOUR, surRetour);
    window.removeEventListener('keydown', surTouche);
  };
}

/**
 * Armed while a session is open; re-armed when the account, the lock or the mode changes. Keyed on
 * the account's id: a collaborator's refresh replaces the account object every few seconds and
 * must not restart the inactivity count.
 */
export function installerFinDeSessionAuto(): () => void {
  return effect(() => {
    const id = idCompteCourant.value;
    const collaborateur = modeCollaborateur.value;
    if (!id || verrouille.value) return;
    if (collaborateur) {
      return surveillerInactivite({
        limite: LIMITE_COLLABORATEUR_MS,
        periode: PERIODE_CONTROLE_MS,
        surInactivite: () => void deconnecterCollaborateur(MESSAGE_COLLABORATEUR_INACTIF),
        surArrierePlan: () => void deconnecterCollaborateur(MESSAGE_COLLABORATEUR_ARRIERE_PLAN),
      });
    }
    return surveillerInactivite({
      limite: LIMITE_INACTIVITE_MS,
      periode: PERIODE_CONTROLE_MS,
      surInactivite: () => verrouillerAvecRaison(RAISON_INACTIVITE),
      surArrierePlan: () => verrouillerAvecRaison(RAISON_ARRIERE_PLAN),
    });
  });
}

/**
 * The main device's synchronisation cycle, whose code is loaded the first time the LAN server is
 * seen active (most sessions never share, and the first screen does not wait for it).
 */
export function installerCycleWifiDiffere(): () => void {
  let arretCycle: (() => void) | undefined;
  let chargement = false;
  let fini = false;
  const arretEffet = effect(() => {
    if (chargement || modeCollaborateur.value || !etatServeurWifi.value.actif || !hotePresent()) return;
    chargement = true;
    import('../lan/maitre/cycle').then(
      (m) => {
        if (!fini) arretCycle = m.installerCycleWifi();
      },
      () => {
        chargement = false; // tried again at the next change of the server's state
      },
    );
  });
  return () => {
    fini = true;
    arretEffet();
    arretCycle?.();
  };
}

/** A collaborator device with an open session refreshes (or flushes its queue) periodically. */
export function installerRafraichissementWifi(): () => void {
  return effect(() => {
    if (!modeCollaborateur.value || !jetonCollaborateur.value || !idCompteCourant.value) return;
    return clientWifi.value?.demarrerMinuterie();
  });
}
