// The connected devices of the LAN card, shown while sharing is on, each with its cut-off.
import { libelleRole } from '../../../accounts/roles';
import { heureComplete } from '../../../accounts/equipe/regles';
import { etatServeurWifi } from '../etat-serveur';
import { lireSessions } from '../hote/documents';
import { revoquerAppareil } from './appareils';
import { TentativesConnexion } from './TentativesConnexion';

export function AppareilsConnectes({ onMessage }: { onMessage: (message: string) => void }) {
  const etat = etatServeurWifi.value;
  if (!etat.actif) return null;
  const sessions = lireSessions(etat.sessions);
  return (
    <div class="quorix-appareils" data-testid="appareils-connectes">
      <h4>{`Appareils secondaires connectés (${sessions.length})`}</h4>
      {sessions.length === 0 ? (
        <p class="quorix-texte-discret">
          Aucun collaborateur connecté pour le moment. Créez un collaborateur ci-dessous et partagez-lui son QR Code ou son lien
          d'invitation (15 min).
        </p>
      ) : (
        <div class="quorix-equipe-defilement">
          <table class="quorix-equipe-table">
            <thead>
              <tr>
                <th scope="col">Collaborateur</th>
                <th scope="col">Rôle</th>
                <th scope="col">Appareil</th>
                <th scope="col">Dernière activité</th>
                <th scope="col">Action</th>
              </tr>
            </thead>
            <tbody>
              {sessions.map((s) => (
                <tr key={s.token}>
                  <td>{`${s.nom_complet} (${s.identifiant})`}</td>
                  <td>{libelleRole(s.role)}</td>
                  <td>{s.device_label}</td>
                  <td>{heureComplete(s.derniere_activite_ms)}</td>
                  <td>
                    <button
                      type="button"
                      class="quorix-bouton quorix-bouton-destructif"
                      onClick={async () => onMessage((await revoquerAppareil(s)).message)}
                    >
                      Révoquer cet appareil
                    </button>
                  </td>
                </tr>
              ))}
            </tbody>
          </table>
        </div>
      )}
      <TentativesConnexion />
    </div>
  );
}
