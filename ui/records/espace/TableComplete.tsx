// The full record table of wide screens: selection, the first six list columns, actions. The
// whole visible list is the table (no paging): only rows near the viewport are drawn, and rows
// redraw only when their record, tick or place changes.
import { Component } from 'preact';
import { useMemo, useRef } from 'preact/hooks';
import { champParCle } from '../catalogue';
import type { DefinitionChamp, DefinitionModule, SensTri, TypeChamp } from '../catalogue/types';
import { estMontantAffichage, texteMontant } from '../champs/montants';
import { alignementParDefaut, LIGNE_EN_TETE, type AlignementH } from './alignement';
import { BadgeExemple, BadgeStatut } from './cellules';
import { estColonneFixe, gabaritTable } from './colonnes-table';
import { clesLignes } from './fenetre';
import { estExemple, texteValeur, type Fiche } from './liste';
import { useDebordLateral } from './useDebordLateral';
import { useFenetreLignes } from './useFenetreLignes';

/**
 * Class suffix of one cell (row id or "__header__", field key, field type): its horizontal
 * alignment, optionally followed by further classes (vertical alignment, padding).
 */
export type ResolveurAlignement = (ligne: string, cle: string, type: TypeChamp | '') => AlignementH | string;

const alignementsParDefaut = new Map<string, AlignementH>();
/** The default rule depends on the column only: computed once per key and type. */
const alignementDefaut = (_ligne: string, cle: string, type: TypeChamp | ''): AlignementH => {
  const k = `${type}\u0000${cle}`;
  let h = alignementsParDefaut.get(k);
  if (h === undefined) {
    h = alignementParDefaut(cle, type);
    alignementsParDefaut.set(k, h);
  }
  return h;
};

export const NOMBRE_COLONNES_TABLE = 6;

interface Colonne {
  cle: string;
  champ: DefinitionChamp | undefined;
}

/** Handlers of the row controls (one delegated listener for the whole table). */
export interface ActionsLigne {
  basculer(id: string): void;
  ouvrir(fiche: Fiche): void;
  modifier(fiche: Fiche): void;
}

export interface ProprietesTableComplete {
  module: DefinitionModule;
  /** The visible records, in visible order. */
  fiches: readonly Fiche[];
  /** Set while `fiches` are only the first rows of a list of this many records. */
  nombrePartiel?: number;
  selection: ReadonlySet<string>;
  devise?: string;
  peutEcrire: boolean;
  colonneTri: string;
  sensTri: SensTri;
  onTri(cle: string): void;
  onToutSelectionner(): void;
  actions: ActionsLigne;
  resoudreAlignement?: ResolveurAlignement;
}

function contenuCellule(champ: DefinitionChamp | undefined, valeur: unknown, devise?: string) {
  if (champ?.type === 'statut') return <BadgeStatut valeur={valeur} />;
  if (champ && estMontantAffichage(champ.cle, champ.type)) {
    return valeur === undefined || valeur === null || valeur === '' ? '' : texteMontant(valeur, devise);
  }
  return texteValeur(valeur);
}

/**
 * Dates, amounts, numbers and statuses never wrap: they stay on one line in a column sized for
 * them. Text wraps between words; a word longer than its column ends in "…" (full text in the title).
 */
function classeCellule(c: Colonne, alignement: string): string {
  return 'quorix-aligne-' + alignement + (estColonneFixe(c.champ, c.cle) ? ' quorix-cellule-montant' : ' quorix-cellule-texte');
}

interface ProprietesLigne {
  fiche: Fiche;
  /** Index in the visible list (the row's `aria-rowindex` is this + 2). */
  rang: number;
  colonnes: readonly Colonne[];
  selectionnee: boolean;
  devise?: string;
  peutEcrire: boolean;
  moduleId: string;
  resoudre: ResolveurAlignement;
}

/** Estimated height of a row before any is measured (one line of text with compact buttons). */
const HAUTEUR_ESTIMEE = 49;

// Rows carry no listeners of their own and redraw only when their record, tick or place changes:
// a search or a scroll keeps the rows that stay as they are.
class LigneComplete extends Component<ProprietesLigne> {
  override shouldComponentUpdate(s: ProprietesLigne): boolean {
    const p = this.props;
    return (
      s.fiche !== p.fiche ||
      s.rang !== p.rang ||
      s.selectionnee !== p.selectionnee ||
      s.colonnes !== p.colonnes ||
      s.devise !== p.devise ||
      s.peutEcrire !== p.peutEcrire ||
      s.resoudre !== p.resoudre
    );
  }

  override render() {
    const { fiche, rang, colonnes, selectionnee, devise, peutEcrire, moduleId, resoudre } = this.props;
    const id = texteValeur(fiche.id);
    const premiere = colonnes[0] ? texteValeur(fiche[colonnes[0].cle]) : '';
    return (
      <div
        role="row"
        aria-rowindex={rang + 2}
        class={selectionnee ? 'quorix-rangee quorix-ligne-selectionnee' : 'quorix-rangee'}
        data-id={id}
      >
        <div role="cell" class="quorix-cellule-selection">
          <input type="checkbox" checked={selectionnee} aria-label={'Sélectionner ' + (premiere || id)} data-action="basculer" />
        </div>
        {colonnes.map((c, i) => (
          <div
            role="cell"
            key={c.cle}
            class={classeCellule(c, resoudre(id, c.cle, c.champ?.type ?? ''))}
            title={estColonneFixe(c.champ, c.cle) ? undefined : texteValeur(fiche[c.cle]) || undefined}
          >
            {i === 0 && estExemple(fiche) ? (
              // The badge stays in the cell it marks: beside the value, or above it when narrow.
              <span class="quorix-cellule-exemple">
                <BadgeExemple />
                <span>{contenuCellule(c.champ, fiche[c.cle], devise)}</span>
              </span>
            ) : (
              contenuCellule(c.champ, fiche[c.cle], devise)
            )}
          </div>
        ))}
        <div role="cell" class="quorix-cellule-actions">
          <button type="button" class="quorix-bouton quorix-bouton-compact" data-action="ouvrir">
            Ouvrir
          </button>
          {peutEcrire && (
            <button
              type="button"
              class="quorix-bouton quorix-bouton-compact"
              data-action="modifier"
              data-testid={'modifier-ligne-' + moduleId}
              aria-label={'Modifier ' + (premiere || id)}
            >
              Modifier
            </button>
          )}
        </div>
      </div>
    );
  }
}

export function colonnesTable(module: DefinitionModule): Colonne[] {
  return module.colonnes.slice(0, NOMBRE_COLONNES_TABLE).map((cle) => ({ cle, champ: champParCle(module, cle) }));
}

// One column list per module definition, so rows see the same array between renders.
const colonnesParModule = new WeakMap<DefinitionModule, Colonne[]>();
function colonnesDe(module: DefinitionModule): Colonne[] {
  let c = colonnesParModule.get(module);
  if (!c) {
    c = colonnesTable(module);
    colonnesParModule.set(module, c);
  }
  return c;
}

export function TableComplete(p: ProprietesTableComplete) {
  const colonnes = colonnesDe(p.module);
  const gabarit = useMemo(() => gabaritTable(colonnes, p.peutEcrire, p.devise), [colonnes, p.peutEcrire, p.devise]);
  const resoudre = p.resoudreAlignement ?? alignementDefaut;
  const toutes = useMemo(
    () => p.fiches.length > 0 && p.fiches.every((f) => p.selection.has(texteValeur(f.id))),
    [p.fiches, p.selection],
  );
  const cles = useMemo(() => clesLignes(p.fiches.map((f) => texteValeur(f.id))), [p.fiches]);
  const fenetre = useFenetreLignes<HTMLDivElement>({ cles, moduleId: p.module.id, sorte: 'complete', estimee: HAUTEUR_ESTIMEE });
  const boite = useRef<HTMLDivElement>(null);
  useDebordLateral(boite);

  /** One listener for every row control, found by its data-action and its row's place. */
  function agir(cible: EventTarget | null, evenement: 'click' | 'change') {
    if (!(cible instanceof Element)) return;
    const controle = cible.closest<HTMLElement>('[data-action]');
    const rang = controle?.closest<HTMLElement>('[aria-rowindex]')?.getAttribute('aria-rowindex');
    const fiche = rang ? p.fiches[Number(rang) - 2] : undefined;
    if (!controle || !fiche) return;
    const action = controle.dataset.action;
    if (action === 'basculer') {
      if (evenement === 'change') p.actions.basculer(texteValeur(fiche.id));
      return;
    }
    if (evenement !== 'click') return;
    if (action === 'ouvrir') p.actions.ouvrir(fiche);
    else if (action === 'modifier') p.actions.modifier(fiche);
  }

  return (
    <div class="quorix-table-defilement" ref={boite}>
      <div
        role="table"
        class={'quorix-table quorix-table-complete' + (p.peutEcrire ? '' : ' quorix-table-sans-edition')}
        style={{ '--quorix-colonnes': gabarit.colonnes, '--quorix-table-largeur-min': gabarit.largeurMin }}
        data-testid={'liste-' + p.module.id}
        aria-label={p.module.nom}
        aria-rowcount={(p.nombrePartiel ?? p.fiches.length) + 1}
        aria-busy={p.nombrePartiel !== undefined ? 'true' : undefined}
      >
        <div role="rowgroup" class="quorix-table-tete">
          <div role="row" class="quorix-rangee" aria-rowindex={1}>
            <div role="columnheader" class="quorix-cellule-selection">
              {/* Selecting all waits for the whole list. */}
              <input type="checkbox" checked={toutes} aria-label="Tout sélectionner" disabled={p.nombrePartiel !== undefined} onChange={p.onToutSelectionner} />
            </div>
            {colonnes.map((c) => {
              const actif = p.colonneTri === c.cle;
              const marque = actif ? (p.sensTri === 'asc' ? ' [A-Z]' : ' [Z-A]') : '';
              return (
                <div
                  role="columnheader"
                  key={c.cle}
                  class={'quorix-aligne-' + resoudre(LIGNE_EN_TETE, c.cle, c.champ?.type ?? '')}
                  aria-sort={actif ? (p.sensTri === 'asc' ? 'ascending' : 'descending') : undefined}
                >
                  <button
                    type="button"
                    class="quorix-titre-colonne"
                    title="Cliquer pour trier (double-clic pour aligner)"
                    onClick={() => p.onTri(c.cle)}
                  >
                    {(c.champ?.libelle ?? c.cle) + marque}
                  </button>
                </div>
              );
            })}
            <div role="columnheader" class="quorix-cellule-actions">
              Actions
            </div>
          </div>
        </div>
        <div
          role="rowgroup"
          class="quorix-table-corps"
          ref={fenetre.corps}
          onClick={(e) => agir(e.target, 'click')}
          onChange={(e) => agir(e.target, 'change')}
          onKeyDown={fenetre.surTouche}
          onFocusIn={fenetre.surFocus}
          onFocusOut={fenetre.surPerteFocus}
        >
          {fenetre.morceaux.map((m, n) => {
            if ('vide' in m) return <div key={'vide-' + n} class="quorix-lignes-non-dessinees" aria-hidden="true" style={{ height: m.vide + 'px' }} />;
            const f = p.fiches[m.index]!;
            const id = texteValeur(f.id);
            return (
              <LigneComplete
                key={cles[m.index]}
                fiche={f}
                rang={m.index}
                colonnes={colonnes}
                selectionnee={p.selection.has(id)}
                devise={p.devise}
                peutEcrire={p.peutEcrire}
                moduleId={p.module.id}
                resoudre={resoudre}
              />
            );
          })}
        </div>
      </div>
    </div>
  );
}
