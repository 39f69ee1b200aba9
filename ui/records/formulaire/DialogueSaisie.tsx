// The unsaved-changes dialog of the form.
import { Modale } from '../../base/Modale';

export function DialogueSaisie(p: { onContinuer(): void; onAbandonner(): void; onEnregistrer(): void }) {
  return (
    <Modale etiquette="Modifications non enregistrées" testId="modal-protection-saisie" onFermer={p.onContinuer}>
      <h2>Modifications non enregistrées</h2>
      <p>
        Vous avez commencé à renseigner ce formulaire. Souhaitez-vous enregistrer avant de quitter ou abandonner vos
        modifications ?
      </p>
      <div class="quorix-espace-modale-actions">
        <button type="button" class="quorix-bouton" data-testid="btn-continuer-saisie" onClick={p.onContinuer} data-focus-initial>
          Continuer la saisie
        </button>
        <button
          type="button"
          class="quorix-bouton quorix-bouton-destructif"
          data-testid="btn-abandonner-saisie"
          onClick={p.onAbandonner}
        >
          Abandonner
        </button>
        <button
          type="button"
          class="quorix-bouton quorix-bouton-principal"
          data-testid="btn-enregistrer-quitter"
          onClick={p.onEnregistrer}
        >
          Enregistrer
        </button>
      </div>
    </Modale>
  );
}
