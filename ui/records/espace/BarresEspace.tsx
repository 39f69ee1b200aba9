// The workspace's bars: the list heading with its count line, the context bar of the form and
// sheet views.
import type { DefinitionModule } from '../catalogue/types';
import { ligneCompte, type Fiche } from './liste';

export function EnteteListe(p: { module: DefinitionModule; visibles: readonly Fiche[]; peutEcrire: boolean }) {
  return (
    <header class="quorix-espace-entete">
      <h2>{p.module.nom}</h2>
      <p class="quorix-espace-compte">{ligneCompte(p.visibles, p.peutEcrire)}</p>
    </header>
  );
}

export interface ProprietesBarreVue {
  objetCentral: string;
  vue: 'formulaire' | 'fiche';
  edition: boolean;
  telephone: boolean;
  /** Every button of the bar goes back to the list (through the unsaved-changes guard). */
  onRetour(): void;
}

export function BarreVue(p: ProprietesBarreVue) {
  const titre = (p.vue === 'fiche' ? 'Fiche · ' : p.edition ? 'Modifier · ' : 'Nouveau · ') + p.objetCentral;
  return (
    <div class="quorix-barre-vue" data-testid="barre-contextuelle-module">
      <button type="button" class="quorix-bouton-discret" data-testid="btn-retour-vue-module" onClick={p.onRetour}>
        Retour
      </button>
      <strong class="quorix-barre-vue-titre">{titre}</strong>
      <button type="button" class="quorix-bouton-discret" data-testid="btn-fermer-vue-module" onClick={p.onRetour}>
        {p.vue === 'fiche' ? 'Fermer' : 'Annuler'}
      </button>
      {!p.telephone && (
        <button type="button" class="quorix-bouton quorix-retour-liste" onClick={p.onRetour}>
          Retour à la liste
        </button>
      )}
    </div>
  );
}
