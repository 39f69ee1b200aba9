// The row menu of the phone list: a modal sheet titled with the record's display name.
import type { ComponentChildren } from 'preact';
import { nomAffichageFiche } from '../champs/fiche';
import type { Fiche } from './liste';
import { Modale } from '../../base/Modale';

export interface ProprietesMenuLigne {
  moduleId: string;
  fiche: Fiche;
  peutEcrire: boolean;
  peutSupprimer: boolean;
  onFermer(): void;
  onOuvrir(fiche: Fiche): void;
  onModifier(fiche: Fiche): void;
  onSupprimer(fiche: Fiche): void;
  /** The document entries (viewer, print), before "Supprimer". */
  actionsDocuments?: ComponentChildren;
}

export function MenuLigne(p: ProprietesMenuLigne) {
  const nom = nomAffichageFiche(p.fiche);
  return (
    <Modale etiquette={nom} testId={'menu-actions-ligne-' + p.moduleId} classe="quorix-feuille-menu" onFermer={p.onFermer} fermerSurFond>
      <div class="quorix-feuille-entete">
        <button type="button" class="quorix-bouton-discret" onClick={p.onFermer}>
          Retour
        </button>
        <h2>{nom}</h2>
        <button type="button" class="quorix-bouton-discret" onClick={p.onFermer}>
          Fermer
        </button>
      </div>
      <div class="quorix-feuille-elements">
        <button type="button" class="quorix-bouton quorix-pleine-largeur" onClick={() => p.onOuvrir(p.fiche)}>
          Ouvrir la fiche détaillée
        </button>
        {p.peutEcrire && (
          <button type="button" class="quorix-bouton quorix-pleine-largeur" onClick={() => p.onModifier(p.fiche)}>
            Modifier l'enregistrement
          </button>
        )}
        {p.actionsDocuments}
        {p.peutSupprimer && (
          <button
            type="button"
            class="quorix-bouton quorix-bouton-destructif quorix-pleine-largeur"
            onClick={() => p.onSupprimer(p.fiche)}
          >
            Supprimer
          </button>
        )}
      </div>
    </Modale>
  );
}
