// The settings screen's backup buttons: export opens the dialog, restore chooses a file first.
import { ChoixFichier } from '../../base/ChoixFichier';
import { ouvrirExportSauvegarde, ouvrirImportSauvegarde } from './actions';
import { BOUTON_EXPORTER, BOUTON_RESTAURER } from './textes';

export function BoutonsSauvegarde() {
  return (
    <>
      <button type="button" class="quorix-bouton quorix-bouton-principal" data-testid="btn-exporter-sauvegarde" onClick={ouvrirExportSauvegarde}>
        {BOUTON_EXPORTER}
      </button>
      <ChoixFichier
        accept="application/json,.json"
        testIdLabel="label-restaurer-sauvegarde"
        testIdInput="input-restaurer-sauvegarde"
        onFichier={(f) => void ouvrirImportSauvegarde(f)}
      >
        {BOUTON_RESTAURER}
      </ChoixFichier>
    </>
  );
}
