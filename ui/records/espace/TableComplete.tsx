// The full record table of wide screens: selection, the first six list columns, actions. Every
// visible record is rendered (no paging); rows redraw only when their record or tick changes.
import { Component, createRef } from 'preact';
import { useMemo } from 'preact/hooks';
import { champParCle } from '../catalogue';
import type { DefinitionChamp, DefinitionModule, SensTri, TypeChamp } from '../catalogue/types';
import { estMontantAffichage, texteMontant } from '../champs/montants';
import { alignementParDefaut, type AlignementH } from './alignement';
import { BadgeExemple, BadgeStatut } from './cellules';
import { estExemple, texteValeur, type Fiche } from './liste';

/** Row id of the header in alignment lookups. */
export const LIGNE_EN_TETE = '__header__';

/** Horizontal alignment of one cell (row id or "__header__", field key, field type). */
export type ResolveurAlignement = (ligne: string, cle: string, type: TypeChamp | '') => AlignementH;

const alignementsParDefaut = new Map<string, AlignementH>();
/** The default rule depends on the column only: computed once per key and type. */
const alignementDefaut: ResolveurAlignement = (_ligne, cle, type) => {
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
  /**
   * Every loaded record in the same order (the visible ones a subsequence of it). Rows of records
   * hidden by the search or filter stay in the document, hidden, so that widening the search
   * again shows them without building them anew.
   */
  toutes?: readonly Fiche[];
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

interface ProprietesLigne {
  fiche: Fiche;
  masquee: boolean;
  colonnes: readonly Colonne[];
  selectionnee: boolean;
  devise?: string;
  peutEcrire: boolean;
  moduleId: string;
  resoudre: ResolveurAlignement;
}

// Rows carry no listeners of their own and redraw only when their record or tick changes: with
// thousands of rows, creating and diffing them is most of the cost of showing the list.
class LigneComplete extends Component<ProprietesLigne> {
  private readonly racine = createRef<HTMLDivElement>();

  override shouldComponentUpdate(suivantes: ProprietesLigne): boolean {
    const p = this.props;
    const autre =
      suivantes.fiche !== p.fiche ||
      suivantes.selectionnee !== p.selectionnee ||
      suivantes.colonnes !== p.colonnes ||
      suivantes.devise !== p.devise ||
      suivantes.peutEcrire !== p.peutEcrire ||
      suivantes.resoudre !== p.resoudre;
    // A search keystroke only hides or shows rows: flip the attribute instead of rebuilding
    // thousands of row trees (the next full render writes the same value).
    const racine = this.racine.current;
    if (!autre && suivantes.masquee !== p.masquee && racine) {
      racine.hidden = suivantes.masquee;
      return false;
    }
    return autre || suivantes.masquee !== p.masquee;
  }

  override render() {
    const { fiche, masquee, colonnes, selectionnee, devise, peutEcrire, moduleId, resoudre } = this.props;
    const id = texteValeur(fiche.id);
    const premiere = colonnes[0] ? texteValeur(fiche[colonnes[0].cle]) : '';
    return (
      <div
        ref={this.racine}
        role="row"
        class={selectionnee ? 'quorix-rangee quorix-ligne-selectionnee' : 'quorix-rangee'}
        data-id={id}
        hidden={masquee}
      >
        <div role="cell" class="quorix-cellule-selection">
          <input type="checkbox" checked={selectionnee} aria-label={'Sélectionner ' + (premiere || id)} data-action="basculer" />
        </div>
        {colonnes.map((c, i) => (
          <div role="cell" key={c.cle} class={'quorix-aligne-' + resoudre(id, c.cle, c.champ?.type ?? '')}>
            {i === 0 && estExemple(fiche) && <BadgeExemple />}
            {contenuCellule(c.champ, fiche[c.cle], devise)}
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
  const resoudre = p.resoudreAlignement ?? alignementDefaut;
  const toutes = p.fiches.length > 0 && p.fiches.every((f) => p.selection.has(texteValeur(f.id)));
  const lignes = p.toutes ?? p.fiches;
  const parId = useMemo(() => new Map(lignes.map((f) => [texteValeur(f.id), f])), [lignes]);
  const visibles = useMemo(() => new Set(p.fiches), [p.fiches]);

  /** One listener for every row control, found by its data-action and its row's data-id. */
  function agir(cible: EventTarget | null, evenement: 'click' | 'change') {
    if (!(cible instanceof Element)) return;
    const controle = cible.closest<HTMLElement>('[data-action]');
    const id = controle?.closest<HTMLElement>('[data-id]')?.dataset.id;
    if (!controle || id === undefined) return;
    const action = controle.dataset.action;
    if (action === 'basculer') {
      if (evenement === 'change') p.actions.basculer(id);
      return;
    }
    const fiche = parId.get(id);
    if (evenement !== 'click' || !fiche) return;
    if (action === 'ouvrir') p.actions.ouvrir(fiche);
    else if (action === 'modifier') p.actions.modifier(fiche);
  }

  return (
    <div class="quorix-table-defilement">
      <div
        role="table"
        class={'quorix-table quorix-table-complete' + (p.peutEcrire ? '' : ' quorix-table-sans-edition')}
        data-testid={'liste-' + p.module.id}
        aria-label={p.module.nom}
        aria-rowcount={p.fiches.length + 1}
      >
        <div role="rowgroup" class="quorix-table-tete">
          <div role="row" class="quorix-rangee">
            <div role="columnheader" class="quorix-cellule-selection">
              <input type="checkbox" checked={toutes} aria-label="Tout sélectionner" onChange={p.onToutSelectionner} />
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
            <div role="columnheader">Actions</div>
          </div>
        </div>
        <div
          role="rowgroup"
          class="quorix-table-corps"
          onClick={(e) => agir(e.target, 'click')}
          onChange={(e) => agir(e.target, 'change')}
        >
          {lignes.map((f) => {
            const id = texteValeur(f.id);
            return (
              <LigneComplete
                key={id}
                fiche={f}
                masquee={!visibles.has(f)}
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
