// The team screen's package buttons and their message line.
import { ChoixFichier } from '../../base/ChoixFichier';
import { messageSynchronisation } from '../conflits/resolution';
import { exporterPaquetSync, importerPaquetSync, paquetEnCours } from './actions';
import './paquets.css';
import { BOUTON_EXPORTER_PAQUET, BOUTON_IMPORTER_PAQUET, EN_COURS_EXPORT_PAQUET, EN_COURS_IMPORT_PAQUET } from './textes';

export function BoutonsPaquetSync() {
  const enCours = paquetEnCours.value;
  const message = messageSynchronisation.value;
  return (
    <div class="quorix-paquets-sync">
      <div class="quorix-paquets-sync-boutons">
        <button
          type="button"
          class="quorix-bouton"
          data-testid="btn-exporter-paquet-sync"
          disabled={enCours !== null}
          onClick={() => void exporterPaquetSync()}
        >
          {BOUTON_EXPORTER_PAQUET}
        </button>
        <ChoixFichier
          accept="application/json"
          testIdLabel="label-importer-paquet-sync"
          testIdInput="input-importer-paquet-sync"
          desactive={enCours !== null}
          onFichier={(f) => void importerPaquetSync(f)}
        >
          {BOUTON_IMPORTER_PAQUET}
        </ChoixFichier>
      </div>
      {enCours && (
        <p class="quorix-info" role="status">
          {enCours === 'export' ? EN_COURS_EXPORT_PAQUET : EN_COURS_IMPORT_PAQUET}
        </p>
      )}
      {!enCours && message && (
        <p class="quorix-info" role="status" data-testid="message-paquet-sync">
          {message}
        </p>
      )}
    </div>
  );
}
