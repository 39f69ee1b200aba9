// The unsaved-changes dialog, shown while a navigation is held back.
import { HABILLAGE_CADRE, Modale } from '../../base/Modale';
import { continuerSaisie, quitterSansEnregistrer } from '../controleur';
import { navigationEnAttente } from '../etat';

export function DialogueProtection() {
  return navigationEnAttente.value !== null ? <Boite /> : null;
}

/** Focus moves to "Continuer la saisie"; Escape continues too. */
function Boite() {
  return (
    <Modale
      {...HABILLAGE_CADRE}
      etiquette="Quitter le formulaire en cours"
      aria-describedby="quorix-protection-texte"
      testId="modal-protection-nav"
      style={{ maxWidth: '440px' }}
      onFermer={continuerSaisie}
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
    </Modale>
  );
}
