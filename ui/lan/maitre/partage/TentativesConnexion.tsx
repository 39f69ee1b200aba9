// Refused sign-ins on the LAN server, shown to the owner under the connected devices: who was
// tried, how often, from where, and whether sign-in is paused.
import { etatServeurWifi } from '../etat-serveur';
import { lireTentatives } from '../hote/documents';
import { ligneTentative } from './tentatives';

export function TentativesConnexion() {
  const tentatives = lireTentatives(etatServeurWifi.value.tentatives ?? []);
  if (tentatives.length === 0) return null;
  const maintenant = Date.now();
  return (
    <div class="quorix-tentatives" data-testid="tentatives-connexion-wifi">
      <h4>Connexions refusées (dernières 24 h)</h4>
      <ul>
        {tentatives.map((t) => (
          <li key={t.identifiant}>{ligneTentative(t, maintenant)}</li>
        ))}
      </ul>
    </div>
  );
}
