// The unsaved-changes dialog, shown while a navigation is held back.
import { useEffect, useRef } from 'preact/hooks';
import { continuerSaisie, quitterSansEnregistrer } from '../controleur';
import { navigationEnAttente } from '../etat';

export function DialogueProtection() {
  const premier = useRef<HTMLButtonElement>(null);
  const ouvert = navigationEnAttente.value !== null;
  useEffect(() => {
    if (ouvert) premier.current?.focus();
  }, [ouvert]);
  if (!ouvert) return null;
  return (
    <div class="quorix-fond-modal">
      <div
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
          <button type="button" ref={premier} class="quorix-bouton quorix-bouton-principal" onClick={continuerSaisie}>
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
