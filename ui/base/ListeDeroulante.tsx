// A drop-down list whose chosen text is never cut: the native list (its picker, keyboard, form
// and accessibility) lies invisible over a box that shows the chosen option's text, wrapping onto
// a second line when the box is narrower than the text. A native list cannot wrap, and some
// options (a country with its dialling code and currency) are wider than a phone.
import type { SelectHTMLAttributes } from 'preact';
import { Icone } from './icone';
import './liste-deroulante.css';

export interface OptionListe {
  readonly valeur: string;
  readonly libelle: string;
}

export interface ProprietesListeDeroulante extends Omit<SelectHTMLAttributes<HTMLSelectElement>, 'value' | 'class' | 'className' | 'children' | 'role'> {
  valeur: string;
  options: readonly OptionListe[];
  /** The box is drawn as a field in error. */
  invalide?: boolean;
}

export function ListeDeroulante({ valeur, options, invalide, ...liste }: ProprietesListeDeroulante) {
  const choisie = options.find((o) => o.valeur === valeur);
  return (
    <div class={'quorix-liste' + (invalide ? ' quorix-liste-invalide' : '') + (liste.disabled ? ' quorix-liste-inactive' : '')}>
      <span class="quorix-liste-valeur" aria-hidden="true">
        {choisie?.libelle ?? ''}
      </span>
      <Icone nom="chevron-bas" taille={18} classe="quorix-liste-fleche" />
      <select {...liste} value={valeur}>
        {options.map((o) => (
          <option key={o.valeur} value={o.valeur}>
            {o.libelle}
          </option>
        ))}
      </select>
    </div>
  );
}
