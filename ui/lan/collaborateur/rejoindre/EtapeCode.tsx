// The join screen's first step: the six-digit invitation code the owner handed over.
import { ChampSixChiffres } from '../../../accounts/ChampSixChiffres';
import { TEXTE_CODE } from './rejoindre';

export interface ProprietesEtapeCode {
  code: string;
  occupe: boolean;
  onCode: (code: string) => void;
  onValider: (e: Event) => void;
}

export function EtapeCode(p: ProprietesEtapeCode) {
  return (
    <form data-testid="form-rejoindre-code" onSubmit={p.onValider} noValidate>
      <p>{TEXTE_CODE}</p>
      <div class="quorix-champ">
        <label for="wifi-input-code">Code d'invitation à 6 chiffres *</label>
        <ChampSixChiffres
          id="wifi-input-code"
          placeholder="000000"
          autocomplete="one-time-code"
          data-testid="wifi-input-code"
          valeur={p.code}
          onValeur={p.onCode}
        />
      </div>
      <button type="submit" class="quorix-bouton quorix-bouton-principal quorix-pleine-largeur" disabled={p.occupe} aria-busy={p.occupe} data-testid="btn-verifier-invitation-wifi">
        {p.occupe ? 'Vérification en cours...' : "Valider le code d'invitation"}
      </button>
    </form>
  );
}
