// The workspace's bars: the list heading with its count line, the context bar of the form and
// sheet views.
import type { DefinitionModule } from '../catalogue/types';
import { ligneCompte, ligneCompteDe, type Fiche } from './liste';
import type { ResumePremierEcran } from './premier-ecran';

export function EnteteListe(p: { module: DefinitionModule; visibles: readonly Fiche[]; peutEcrire: boolean; partiel?: ResumePremierEcran }) {
  const compte = p.partiel ? ligneCompteDe(p.partiel.nombre, p.partiel.exemplesSeulement, p.peutEcrire) : ligneCompte(p.visibles, p.peutEcrire);
  return (
    <header class="quorix-espace-entete">
      <h2>{p.module.nom}</h2>
      <p class="quorix-espace-compte">{compte}</p>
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
