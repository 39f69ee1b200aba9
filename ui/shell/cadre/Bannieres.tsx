// Banners above the header: the collaborator connection banner, the waiting conflicts and the
// training banner.
import { BanniereConflits } from '../../accounts/conflits/BanniereConflits';
import { libelleRole } from '../../accounts/roles';
import { clientWifi, deconnecterCollaborateur, MESSAGE_DECONNEXION_MANUELLE } from '../collaborateur';
import { compteCourant, modeCollaborateur } from '../../accounts/etat-session';
import { autresOperationsEnAttente, avisWifi, connexionWifi, fileHorsLigne } from '../../lan/collaborateur/etat';
import { modeFormation } from '../etat';

function BanniereCollaborateur() {
  const compte = compteCourant.value;
  const connecte = connexionWifi.value;
  const enAttente = fileHorsLigne.value.length;
  const autres = autresOperationsEnAttente.value;
  const avis = avisWifi.value;
  return (
    <div
      class={connecte ? 'quorix-banniere quorix-banniere-wifi' : 'quorix-banniere quorix-banniere-wifi quorix-hors-ligne'}
      data-testid="banniere-wifi-secondaire"
    >
      <p data-testid="statut-wifi-secondaire">
        {connecte ? 'Connecté au Wi-Fi équipe' : 'Hors ligne (brouillons locaux actifs)'} · {compte?.nom_complet ?? ''} ({libelleRole(compte?.role)})
        {enAttente > 0 && (
          <strong class="quorix-compteur-brouillons" data-testid="compteur-brouillons-wifi">
            · {enAttente} opération(s) en attente
          </strong>
        )}
        {autres > 0 && <span class="quorix-compteur-brouillons">{`· ${autres} opération(s) d'un autre compte en attente sur ce navigateur`}</span>}
      </p>
      {avis && (
        <p class="quorix-avis-wifi" role="status">
          {avis}
          <button type="button" onClick={() => (avisWifi.value = '')} aria-label="Fermer l'avis">
            ×
          </button>
        </p>
      )}
      <div class="quorix-banniere-actions">
        <button type="button" data-testid="btn-sync-wifi-maintenant" onClick={() => void clientWifi.peek()?.synchroniser()}>
          Synchroniser
        </button>
        <button
          type="button"
          data-testid="btn-deconnexion-wifi"
          onClick={() => void deconnecterCollaborateur(MESSAGE_DECONNEXION_MANUELLE)}
        >
          Déconnexion
        </button>
      </div>
    </div>
  );
}

export function Bannieres() {
  return (
    <>
      {modeCollaborateur.value && <BanniereCollaborateur />}
      <BanniereConflits />
      {modeFormation.value && (
        <div class="quorix-banniere quorix-banniere-formation" role="status">
          <p>Mode formation — Données fictives isolées</p>
          <button type="button" onClick={() => (modeFormation.value = false)}>
            Revenir au mode opérationnel
          </button>
        </div>
      )}
    </>
  );
}
