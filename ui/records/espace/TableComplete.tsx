// The full record table of wide screens: selection, the first six list columns, actions. Every
// visible record is rendered (no paging); rows redraw only when their record or tick changes.
import { Component } from 'preact';
import { champParCle } from '../catalogue';
import type { DefinitionChamp, DefinitionModule, SensTri, TypeChamp } from '../catalogue/types';
import { estMontantAffichage, texteMontant } from '../champs/montants';
import { Icone } from '../../shell/icone';
import { alignementParDefaut, type AlignementH } from './alignement';
import { BadgeExemple, BadgeStatut } from './cellules';
import { estExemple, texteValeur, type Fiche } from './liste';

/** Row id of the header in alignment lookups. */
export const LIGNE_EN_TETE = '__header__';

/** Horizontal alignment of one cell (row id or "__header__", field key, field type). */
export type ResolveurAlignement = (ligne: string, cle: string, type: TypeChamp | '') => AlignementH;

const alignementDefaut: ResolveurAlignement = (_ligne, cle, type) => alignementParDefaut(cle, type);

export const NOMBRE_COLONNES_TABLE = 6;

interface Colonne {
  cle: string;
  champ: DefinitionChamp | undefined;
}

/** Stable handlers shared by every row, so a row's props change only with its own data. */
export interface ActionsLigne {
  basculer(id: string): void;
  ouvrir(fiche: Fiche): void;
  modifier(fiche: Fiche): void;
}

export interface ProprietesTableComplete {
  module: DefinitionModule;
  fiches: readonly Fiche[];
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
  colonnes: readonly Colonne[];
  selectionnee: boolean;
  devise?: string;
  peutEcrire: boolean;
  moduleId: string;
  actions: ActionsLigne;
  resoudre: ResolveurAlignement;
}

class LigneComplete extends Component<ProprietesLigne> {
  override shouldComponentUpdate(suivantes: ProprietesLigne): boolean {
    const p = this.props;
    return (
      suivantes.fiche !== p.fiche ||
      suivantes.selectionnee !== p.selectionnee ||
      suivantes.colonnes !== p.colonnes ||
      suivantes.devise !== p.devise ||
      suivantes.peutEcrire !== p.peutEcrire ||
      suivantes.resoudre !== p.resoudre
    );
  }

  override render() {
    const { fiche, colonnes, selectionnee, devise, peutEcrire, moduleId, actions, resoudre } = this.props;
    const id = texteValeur(fiche.id);
    const premiere = colonnes[0] ? texteValeur(fiche[colonnes[0].cle]) : '';
    return (
      <tr class={selectionnee ? 'quorix-ligne-selectionnee' : undefined} data-id={id}>
        <td class="quorix-cellule-selection">
          <input
            type="checkbox"
            checked={selectionnee}
            aria-label={'Sélectionner ' + (premiere || id)}
            onChange={() => actions.basculer(id)}
          />
        </td>
        {colonnes.map((c, i) => (
          <td key={c.cle} style={{ textAlign: resoudre(id, c.cle, c.champ?.type ?? '') }}>
            {i === 0 && estExemple(fiche) && <BadgeExemple />}
            {contenuCellule(c.champ, fiche[c.cle], devise)}
          </td>
        ))}
        <td class="quorix-cellule-actions">
          <button type="button" class="quorix-bouton quorix-bouton-compact" onClick={() => actions.ouvrir(fiche)}>
            Ouvrir
          </button>
          {peutEcrire && (
            <button
              type="button"
              class="quorix-bouton quorix-bouton-compact"
              data-testid={'modifier-ligne-' + moduleId}
              aria-label={'Modifier ' + (premiere || id)}
              title="Modifier"
              onClick={() => actions.modifier(fiche)}
            >
              <Icone nom="crayon" taille={16} />
            </button>
          )}
        </td>
      </tr>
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
  return (
    <div class="quorix-table-defilement">
      <table class="quorix-table" data-testid={'liste-' + p.module.id}>
        <thead>
          <tr>
            <th class="quorix-cellule-selection">
              <input type="checkbox" checked={toutes} aria-label="Tout sélectionner" onChange={p.onToutSelectionner} />
            </th>
            {colonnes.map((c) => {
              const actif = p.colonneTri === c.cle;
              const marque = actif ? (p.sensTri === 'asc' ? ' [A-Z]' : ' [Z-A]') : '';
              return (
                <th
                  key={c.cle}
                  scope="col"
                  style={{ textAlign: resoudre(LIGNE_EN_TETE, c.cle, c.champ?.type ?? '') }}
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
                </th>
              );
            })}
            <th scope="col">Actions</th>
          </tr>
        </thead>
        <tbody>
          {p.fiches.map((f) => {
            const id = texteValeur(f.id);
            return (
              <LigneComplete
                key={id}
                fiche={f}
                colonnes={colonnes}
                selectionnee={p.selection.has(id)}
                devise={p.devise}
                peutEcrire={p.peutEcrire}
                moduleId={p.module.id}
                actions={p.actions}
                resoudre={resoudre}
              />
            );
          })}
        </tbody>
      </table>
    </div>
  );
}
