// The count of waiting conflicts while the dialog is closed ("Reporter", back key): one button
// opens it again on all of them.
import { conflits, conflitsEnAttente } from './etat';
import { rouvrirConflits } from './file';
import { BOUTON_EXAMINER_CONFLITS, texteConflitsEnAttente } from './textes';
import './conflits.css';

export function BanniereConflits() {
  const n = conflitsEnAttente.value.length;
  if (n === 0 || conflits.value.length > 0) return null;
  return (
    <div class="quorix-banniere quorix-banniere-conflits" role="status" data-testid="banniere-conflits">
      <p data-testid="compteur-conflits">{texteConflitsEnAttente(n)}</p>
      <button type="button" data-testid="btn-rouvrir-conflits" onClick={rouvrirConflits}>
        {BOUTON_EXAMINER_CONFLITS}
      </button>
    </div>
  );
}
