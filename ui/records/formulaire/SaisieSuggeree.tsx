// A text input that suggests names already recorded while the user types, as a list under it
// (the ARIA combobox pattern): arrows move through the names, Enter or a tap takes one, Escape
// closes the list, and any other name may still be typed.
import type { TargetedKeyboardEvent } from 'preact';
import { useMemo, useState } from 'preact/hooks';
import { filtrerSuggestions } from './suggestions';

export interface ProprietesSaisieSuggeree {
  id: string;
  cle: string;
  valeur: string;
  /** The names that may be suggested, in order of preference. */
  candidats: readonly string[];
  placeholder?: string;
  /** Attributes of the input (test id, described-by, invalid, required, class). */
  attributs: Record<string, unknown>;
  onChange(valeur: string): void;
}

export function SaisieSuggeree(p: ProprietesSaisieSuggeree) {
  const [ouverte, setOuverte] = useState(false);
  const [active, setActive] = useState(-1);
  const noms = useMemo(() => (ouverte ? filtrerSuggestions(p.candidats, p.valeur) : []), [ouverte, p.candidats, p.valeur]);
  const visible = ouverte && noms.length > 0;
  const idListe = `suggestions-${p.cle}`;
  const idOption = (i: number) => `${idListe}-${i}`;

  function choisir(nom: string) {
    p.onChange(nom);
    setOuverte(false);
    setActive(-1);
  }

  function surTouche(e: TargetedKeyboardEvent<HTMLInputElement>) {
    if (e.key === 'ArrowDown' || e.key === 'ArrowUp') {
      if (!visible) {
        setOuverte(true);
        setActive(-1);
        return;
      }
      e.preventDefault();
      // Round the list, both ways.
      const n = noms.length;
      setActive((a) => (e.key === 'ArrowDown' ? (a + 1) % n : a <= 0 ? n - 1 : a - 1));
      return;
    }
    if (!visible) return;
    if (e.key === 'Enter' && active >= 0 && active < noms.length) {
      // The form is not submitted: Enter takes the name.
      e.preventDefault();
      choisir(noms[active]!);
    } else if (e.key === 'Escape') {
      // The list closes; the view does not.
      e.preventDefault();
      e.stopPropagation();
      setOuverte(false);
      setActive(-1);
    }
  }

  return (
    <div class="quorix-saisie-suggeree">
      <input
        {...p.attributs}
        id={p.id}
        type="text"
        role="combobox"
        autoComplete="off"
        aria-autocomplete="list"
        aria-expanded={visible ? 'true' : 'false'}
        aria-controls={idListe}
        aria-activedescendant={visible && active >= 0 ? idOption(active) : undefined}
        placeholder={p.placeholder}
        value={p.valeur}
        onInput={(e) => {
          p.onChange(e.currentTarget.value);
          setOuverte(true);
          setActive(-1);
        }}
        onKeyDown={surTouche}
        onBlur={() => {
          setOuverte(false);
          setActive(-1);
        }}
      />
      <ul id={idListe} role="listbox" class="quorix-suggestions" data-testid={idListe} hidden={!visible} aria-label="Noms déjà enregistrés">
        {visible &&
          noms.map((nom, i) => (
            <li
              key={nom}
              id={idOption(i)}
              role="option"
              aria-selected={i === active ? 'true' : 'false'}
              class={i === active ? 'quorix-suggestion-active' : undefined}
              // Keeps the focus in the input: the list closes on blur.
              onMouseDown={(e) => e.preventDefault()}
              onClick={() => choisir(nom)}
            >
              {nom}
            </li>
          ))}
      </ul>
    </div>
  );
}
