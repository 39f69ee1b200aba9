// Display, backups and samples: the two field sliders with their preview and reset, the backup
// buttons when the backup feature is part of the build, and the sample records.
import type { ComponentChildren } from 'preact';
import { affichageParDefaut, ESPACEMENT_MAX, ESPACEMENT_MIN, HAUTEUR_MAX, HAUTEUR_MIN } from '../affichage';
import { changerAffichage } from '../apparence';
import { telephone } from '../../base/telephone';
import { affichage } from '../etat';
import { exemplesEnCours } from '../exemples';
import { effacerExemplesParametres, genererExemplesParametres } from './exemples';

function Curseur(props: { id: string; libelle: string; min: number; max: number; valeur: number; testid: string; onChange: (v: number) => void }) {
  return (
    <div class="quorix-champ quorix-param-curseur">
      <label for={props.id}>{props.libelle}</label>
      <input
        id={props.id}
        type="range"
        min={props.min}
        max={props.max}
        step={1}
        value={props.valeur}
        data-testid={props.testid}
        onInput={(e) => props.onChange(Number(e.currentTarget.value))}
      />
    </div>
  );
}

export function CarteAffichage({ id, sauvegardes }: { id: string; sauvegardes?: ComponentChildren }) {
  const tel = telephone.value;
  const unite = tel ? 'dp' : 'px';
  const p = affichage.value;
  return (
    <section id={id} class="quorix-carte quorix-param-carte" aria-labelledby={`${id}-titre`}>
      <h3 id={`${id}-titre`}>Affichage des formulaires, sauvegardes chiffrées et exemples</h3>
      <div class="quorix-param-grille">
        <Curseur
          id="param-hauteur"
          libelle={`Hauteur (${p.hauteurChampPx} ${unite})`}
          min={HAUTEUR_MIN}
          max={HAUTEUR_MAX}
          valeur={p.hauteurChampPx}
          testid="slider-hauteur-champs"
          onChange={(v) => changerAffichage({ ...affichage.value, hauteurChampPx: v })}
        />
        <Curseur
          id="param-espacement"
          libelle={`Écart libellé (${p.espacementLibellePx} ${unite})`}
          min={ESPACEMENT_MIN}
          max={ESPACEMENT_MAX}
          valeur={p.espacementLibellePx}
          testid="slider-espacement-libelle"
          onChange={(v) => changerAffichage({ ...affichage.value, espacementLibellePx: v })}
        />
      </div>
      <div class="quorix-param-apercu-form" data-testid="apercu-reglages-form">
        <p class="quorix-param-legende">Aperçu immédiat (mémorisé pour votre compte)</p>
        <div class="quorix-champ">
          <label for="param-exemple-libelle">Exemple de libellé</label>
          <input
            id="param-exemple-libelle"
            type="text"
            readOnly
            value={tel ? 'Saisie 40 dp / 2 dp — compacte et confortable' : 'Saisie confortable 16 px — hauteur et espacement appliqués'}
          />
        </div>
      </div>
      <div class="quorix-param-actions">
        <button type="button" class="quorix-bouton" data-testid="btn-reset-reglages-form" onClick={() => changerAffichage(affichageParDefaut(tel), false)}>
          {tel ? 'Rétablir par défaut (40 dp / 2 dp)' : 'Rétablir les valeurs par défaut'}
        </button>
      </div>
      {sauvegardes ? <div class="quorix-param-actions">{sauvegardes}</div> : null}
      <div class="quorix-param-actions">
        <button type="button" class="quorix-bouton" data-testid="btn-generer-exemples" disabled={exemplesEnCours.value} onClick={() => void genererExemplesParametres()}>
          Générer des exemples
        </button>
        <button
          type="button"
          class="quorix-bouton quorix-bouton-destructif"
          data-testid="btn-effacer-exemples"
          disabled={exemplesEnCours.value}
          onClick={() => void effacerExemplesParametres()}
        >
          Effacer les exemples
        </button>
      </div>
    </section>
  );
}
