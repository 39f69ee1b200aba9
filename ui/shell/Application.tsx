// The application controller's root: boots once, installs the watchers, and shows loading, the
// join screen, the owner wizard, the sign-in screen or the full frame. Only the sign-in screen is
// in the first script: the frame (with the dashboard), the wizard and the join screen are lazy
// chunks, the frame loaded as soon as the first screen is painted.
import { useEffect } from 'preact/hooks';
import { Connexion } from '../accounts/Connexion';
import { apresPeinture, ecranDiffere } from '../base/differe';
import { EnteteNue } from './cadre/EnteteNue';
import { demarrer } from './demarrage';
import { connecter, connecterCollaborateur, creerCompteProprietaire } from './sessions';
import { comptes, compteCourant, modeCollaborateur, raisonVerrouillage, verrouille } from '../accounts/etat-session';
import { detection, messageRejoindre } from '../lan/collaborateur/etat';
import { erreurDemarrage, pret } from './etat';
import { NOM_PRODUIT } from '../base/produit';
import {
  installerApparence,
  installerClavier,
  installerDisposition,
  installerDonnees,
  installerCycleWifiDiffere,
  installerFinDeSessionAuto,
  installerRafraichissementWifi,
  installerRetour,
} from './surveillances';
import { installerNumerotationDemandee } from './numerotation';

const Cadre = ecranDiffere(() => import('./cadre/Cadre').then((m) => m.Cadre));
const AssistantProprietaire = ecranDiffere(() => import('../accounts/AssistantProprietaire').then((m) => m.AssistantProprietaire));
const RejoindreEquipe = ecranDiffere(() => import('../lan/collaborateur/rejoindre/RejoindreEquipe').then((m) => m.RejoindreEquipe));

export function Application() {
  useEffect(() => {
    const arrets = [
      installerApparence(),
      installerDisposition(),
      installerClavier(),
      installerRetour(),
      installerDonnees(),
      installerFinDeSessionAuto(),
      installerCycleWifiDiffere(),
      installerRafraichissementWifi(),
      installerNumerotationDemandee(),
    ];
    void demarrer();
    return () => arrets.forEach((a) => a());
  }, []);
  // A mark for the start-up benchmark: the first screen a user can act on has been committed.
  useEffect(() => {
    if (!pret.value) return;
    performance.mark?.('quorix-premier-ecran');
    // Whatever the first screen, a session ends in the frame: its code comes next.
    apresPeinture(() => void Cadre.precharger());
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
