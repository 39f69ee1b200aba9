// The application controller's root: boots once, installs the watchers, and shows loading, the
// join screen, the owner wizard, the sign-in screen or the full frame.
import { useEffect } from 'preact/hooks';
import { AssistantProprietaire } from '../accounts/AssistantProprietaire';
import { Connexion } from '../accounts/Connexion';
import { installerCycleWifi } from '../lan/cycle';
import { Cadre } from './cadre/Cadre';
import { EnteteNue } from './cadre/Entete';
import { demarrer } from './demarrage';
import { RejoindreEquipe } from '../lan/rejoindre/RejoindreEquipe';
import { brancherClientWifi } from './client-wifi';
import { connecter, connecterCollaborateur, creerCompteProprietaire } from './sessions';
import { comptes, compteCourant, modeCollaborateur, raisonVerrouillage, verrouille } from '../accounts/etat-session';
import { detection, messageRejoindre } from '../lan/etat-collaborateur';
import { erreurDemarrage, pret } from './etat';
import { NOM_PRODUIT } from '../base/produit';
import {
  installerApparence,
  installerClavier,
  installerDisposition,
  installerDonnees,
  installerFinDeSessionAuto,
  installerRafraichissementWifi,
  installerRetour,
} from './surveillances';

export function Application() {
  useEffect(() => {
    brancherClientWifi();
    const arrets = [
      installerApparence(),
      installerDisposition(),
      installerClavier(),
      installerRetour(),
      installerDonnees(),
      installerFinDeSessionAuto(),
      installerCycleWifi(),
      installerRafraichissementWifi(),
    ];
    void demarrer();
    return () => arrets.forEach((a) => a());
  }, []);
  // A mark for the start-up benchmark: the first screen a user can act on has been committed.
  useEffect(() => {
    if (pret.value) performance.mark?.('quorix-premier-ecran');
  }, [pret.value]);

  if (!pret.value) return <div style={{ padding: '24px' }}>{`Chargement de ${NOM_PRODUIT}...`}</div>;
  if (erreurDemarrage.value) {
    return (
      <>
        <EnteteNue />
        <p class="quorix-error quorix-erreur-demarrage" role="alert">
          {erreurDemarrage.value}
        </p>
      </>
    );
  }
  if (modeCollaborateur.value && !compteCourant.value) {
    return (
      <>
        <EnteteNue />
        <main class="quorix-ecran-seul">
          <RejoindreEquipe
            structureNom={detection.value.structure_nom ?? ''}
            inviteParam={detection.value.inviteParam}
            messageInitial={messageRejoindre.value}
            onConnecteWifi={connecterCollaborateur}
          />
        </main>
      </>
    );
  }
  if (!modeCollaborateur.value && comptes.value.length === 0 && !compteCourant.value) {
    return (
      <>
        <EnteteNue />
        <main class="quorix-ecran-seul">
          <AssistantProprietaire onTerminer={creerCompteProprietaire} />
        </main>
      </>
    );
  }
  if (!modeCollaborateur.value && (verrouille.value || !compteCourant.value)) {
    return (
      <>
        <EnteteNue />
        <main class="quorix-ecran-seul">
          <Connexion comptes={comptes.value} raisonVerrouillage={raisonVerrouillage.value} onConnecte={connecter} />
        </main>
      </>
    );
  }
  return <Cadre />;
}
