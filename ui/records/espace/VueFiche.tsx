// The record sheet: the read-only view of one record with its actions.
import type { ComponentChildren } from 'preact';
import { champStatut } from '../catalogue';
import type { DefinitionModule } from '../catalogue/types';
import { libelleCourt } from '../champs/libelles';
import { estMontantAffichage, texteMontant } from '../champs/montants';
import { useRef } from 'preact/hooks';
import { useFocusTitre } from '../../base/focus-couche';
import { Icone } from '../../base/icone';
import { BadgeStatut } from './cellules';
import { texteValeur, type Fiche } from './liste';

/** A value longer than this takes the whole width of the grid. */
const LONGUEUR_MAX_CELLULE = 26;

export interface ProprietesVueFiche {
  module: DefinitionModule;
  fiche: Fiche;
  devise?: string;
  peutEcrire: boolean;
  peutSupprimer: boolean;
  onModifier(): void;
  onSupprimer(): void;
  /** The WhatsApp summary; the button is shown when given. */
  onWhatsApp?: () => void;
  /** The document actions (orientation, preview, print, PDF), after the others. */
  actionsDocuments?: ComponentChildren;
}

export function texteFiche(module: DefinitionModule, fiche: Fiche, cle: string, devise?: string): string {
  if (!Object.prototype.hasOwnProperty.call(fiche, cle) || fiche[cle] === undefined) return '—';
  const champ = module.champs.find((c) => c.cle === cle);
  const v = fiche[cle];
  if (champ && estMontantAffichage(champ.cle, champ.type)) return texteMontant(v, devise);
  return texteValeur(v);
}

export function titreFiche(module: DefinitionModule, fiche: Fiche): string {
  const premiere = module.colonnes[0];
  const reference = (premiere ? texteValeur(fiche[premiere]) : '') || texteValeur(fiche.id).slice(0, 8);
  return `Fiche ${module.objetCentral} — ${reference}`;
}

export function VueFiche(p: ProprietesVueFiche) {
  const titre = useRef<HTMLHeadingElement>(null);
  useFocusTitre(titre);
  const statut = champStatut(p.module);
  const valeurStatut = statut ? texteValeur(p.fiche[statut.cle]) : '';
  return (
    <article class="quorix-fiche" data-testid={'fiche-' + p.module.id}>
      <header class="quorix-fiche-entete">
        <div>
          <h2 ref={titre} tabIndex={-1} class="quorix-titre-vue">{titreFiche(p.module, p.fiche)}</h2>
          <p class="quorix-fiche-version">Version {texteValeur(p.fiche.version_enregistrement)}</p>
        </div>
        {valeurStatut !== '' && <BadgeStatut valeur={valeurStatut} />}
      </header>
      <dl class="quorix-fiche-grille">
        {p.module.champs.map((champ) => {
          const texte = texteFiche(p.module, p.fiche, champ.cle, p.devise);
          const large = champ.type === 'textarea' || [...texte].length > LONGUEUR_MAX_CELLULE;
          return (
            <div key={champ.cle} class={'quorix-fiche-element' + (large ? ' quorix-fiche-large' : '')}>
              <dt>{libelleCourt(champ, p.devise)}</dt>
              <dd>{texte}</dd>
            </div>
          );
        })}
      </dl>
      <div class="quorix-fiche-actions">
        {p.peutSupprimer && (
          <button
            type="button"
            class="quorix-bouton quorix-bouton-destructif"
            data-testid={'supprimer-fiche-' + p.module.id}
            onClick={p.onSupprimer}
          >
            <Icone nom="corbeille" taille={18} />
            Supprimer
          </button>
        )}
        {p.peutEcrire && (
          <button type="button" class="quorix-bouton" data-testid={'modifier-fiche-' + p.module.id} onClick={p.onModifier}>
            <Icone nom="crayon" taille={18} />
            Modifier
          </button>
        )}
        {p.onWhatsApp && (
          <button type="button" class="quorix-bouton" onClick={p.onWhatsApp}>
            <Icone nom="partage" taille={18} />
            WhatsApp
          </button>
        )}
        {p.actionsDocuments}
      </div>
    </article>
  );
}
