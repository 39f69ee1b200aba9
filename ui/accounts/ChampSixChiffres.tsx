// A six-digit field (PIN, invitation code): keeps the digits only, at most six, and sets the field
// itself at once, since a render whose filtered value equals the state would not reset it.
// (The type is cast: the input typings split text and password into unions a variable cannot meet.)
import { LONGUEUR_PIN, filtrerPin } from './pin';

interface Proprietes {
  valeur: string;
  onValeur: (chiffres: string) => void;
  id?: string;
  type?: 'text' | 'password';
  placeholder?: string;
  autocomplete?: string;
  'data-testid'?: string;
  'aria-label'?: string;
  'aria-describedby'?: string;
}

export function ChampSixChiffres({ valeur, onValeur, type = 'text', ...attributs }: Proprietes) {
  return (
    <input
      {...attributs}
      type={type as 'text'}
      inputMode="numeric"
      maxLength={LONGUEUR_PIN}
      value={valeur}
      onInput={(e) => {
        const champ = e.currentTarget;
        const chiffres = filtrerPin(champ.value);
        champ.value = chiffres;
        onValeur(chiffres);
      }}
    />
  );
}
