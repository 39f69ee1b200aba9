// "Vérifier un code d'invitation (15 minutes)": the owner's check of a code by hand.
import { ChampSixChiffres } from '../ChampSixChiffres';

interface Proprietes {
  code: string;
  onChange: (code: string) => void;
  onValider: () => void;
}

export function VerificationCode({ code, onChange, onValider }: Proprietes) {
  return (
    <form
      class="quorix-carte quorix-equipe-bloc"
      aria-labelledby="quorix-code-titre"
      onSubmit={(e) => {
        e.preventDefault();
        onValider();
      }}
    >
      <h3 id="quorix-code-titre">Vérifier un code d'invitation (15 minutes)</h3>
      <div class="quorix-equipe-ligne">
        <div class="quorix-champ">
          <ChampSixChiffres
            placeholder="Code à 6 chiffres"
            aria-label="Code d'invitation à vérifier"
            data-testid="input-rejoindre-code"
            valeur={code}
            onValeur={onChange}
          />
        </div>
        <button type="submit" class="quorix-bouton quorix-bouton-principal" data-testid="btn-valider-code">
          Valider l'invitation
        </button>
      </div>
    </form>
  );
}
