// The top of the team screen's LAN card: title, text, status badge and the sharing switch.
import { useState } from 'preact/hooks';
import { etatServeurWifi } from '../etat-serveur';
import { Icone } from '../../../base/icone';
import { basculerPartage } from './bascule';

export function CartePartage({ onMessage }: { onMessage: (message: string) => void }) {
  const [enCours, setEnCours] = useState(false);
  const etat = etatServeurWifi.value;

  async function basculer() {
    setEnCours(true);
    try {
      onMessage(await basculerPartage());
    } finally {
      setEnCours(false);
    }
  }

  return (
    <div class="quorix-partage-entete">
      <div class="quorix-partage-texte">
        <h3 id="quorix-partage-titre">Partage Wi-Fi local multi-appareils</h3>
        <p>
          Transformez cet appareil maître en serveur Wi-Fi local (zéro cloud). Vos collaborateurs se connectent via leur navigateur ou QR
          Code sur le même réseau Wi-Fi.
        </p>
      </div>
      <div class="quorix-partage-actions">
        <span class={`quorix-badge ${etat.actif ? 'quorix-badge-vert' : 'quorix-badge-gris'}`} data-testid="badge-serveur-wifi">
          {etat.actif ? `Actif · ${etat.url_base}` : 'Serveur Wi-Fi arrêté'}
        </span>
        <button
          type="button"
          class={`quorix-bouton ${etat.actif ? 'quorix-bouton-destructif' : 'quorix-bouton-principal'}`}
          data-testid="btn-toggle-wifi"
          disabled={enCours}
          onClick={basculer}
        >
          <Icone nom="equipe" taille={16} />
          {etat.actif ? 'Arrêter le partage Wi-Fi' : 'Activer le partage Wi-Fi local'}
        </button>
      </div>
    </div>
  );
}
