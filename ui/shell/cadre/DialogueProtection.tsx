// The unsaved-changes dialog, shown while a navigation is held back.
import { useRef } from 'preact/hooks';
import { useFocusCouche } from '../../base/focus-couche';
import { continuerSaisie, quitterSansEnregistrer } from '../controleur';
import { navigationEnAttente } from '../etat';

export function DialogueProtection() {
  return navigationEnAttente.value !== null ? <Boite /> : null;
}

/** Focus moves to "Continuer la saisie" and back to the opener when the dialog closes. */
function Boite() {
  const boite = useRef<HTMLDivElement>(null);
  useFocusCouche(boite, { modale: true });
  return (
    <div class="quorix-fond-modal">
      <div
        ref={boite}
        class="quorix-modal"
        role="dialog"
        aria-modal="true"
        aria-label="Quitter le formulaire en cours"
        aria-describedby="quorix-protection-texte"
        data-testid="modal-protection-nav"
        style={{ maxWidth: '440px' }}
      >
        <h2>Modifications non enregistrées</h2>
        <p id="quorix-protection-texte">
          Un formulaire en cours comporte des modifications non enregistrées. Voulez-vous rester sur ce formulaire ou quitter sans enregistrer ?
        </p>
        <div class="quorix-modal-actions">
          <button type="button" data-focus-initial class="quorix-bouton quorix-bouton-principal" onClick={continuerSaisie}>
            Continuer la saisie
          </button>
          <button type="button" class="quorix-bouton quorix-bouton-destructif" onClick={quitterSansEnregistrer}>
            Quitter sans enregistrer
          </button>
        </div>
      </div>
    </div>
  );
}
