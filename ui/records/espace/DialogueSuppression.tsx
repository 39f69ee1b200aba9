// Confirmation of a deletion, naming what is about to be deleted.
import { Modale } from '../../base/Modale';

export function DialogueSuppression(p: { nom: string; onAnnuler(): void; onConfirmer(): void }) {
  return (
    <Modale etiquette="Confirmer la suppression" testId="modal-confirmation-suppression" onFermer={p.onAnnuler}>
      <h2>Confirmer la suppression</h2>
      <p>
        Voulez-vous supprimer définitivement <strong>{p.nom}</strong> ? Cette opération est enregistrée dans le journal
        d'audit SHA-256.
      </p>
      <div class="quorix-espace-modale-actions">
        <button type="button" class="quorix-bouton" onClick={p.onAnnuler} data-focus-initial>
          Annuler
        </button>
        <button
          type="button"
          class="quorix-bouton quorix-bouton-destructif"
          data-testid="confirmer-suppression"
          onClick={p.onConfirmer}
        >
          Confirmer la suppression
        </button>
      </div>
    </Modale>
  );
}
