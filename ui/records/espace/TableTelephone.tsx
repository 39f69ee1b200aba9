// The compact list of the phone layout: three chosen columns, a tap anywhere opening the record
// sheet, a "⋮" menu per row and a totals row for the money columns.
import type { DefinitionModule, SensTri } from '../catalogue/types';
import { nomAffichageFiche } from '../champs/fiche';
import { colonnesTelephone, totauxTelephone, type ColonneTelephone } from '../champs/liste-telephone';
import { texteMontant } from '../champs/montants';
import { BadgeExemple, BadgeStatut } from './cellules';
import { estExemple, texteValeur, type Fiche } from './liste';

export interface ProprietesTableTelephone {
  module: DefinitionModule;
  fiches: readonly Fiche[];
  selection: ReadonlySet<string>;
  devise?: string;
  colonneTri: string;
  sensTri: SensTri;
  onTri(cle: string): void;
  onToutSelectionner(): void;
  onBasculer(id: string): void;
  onOuvrir(fiche: Fiche): void;
  onMenu(fiche: Fiche): void;
}

const colonnesParModule = new WeakMap<DefinitionModule, ColonneTelephone[]>();
function colonnesDe(module: DefinitionModule): ColonneTelephone[] {
  let c = colonnesParModule.get(module);
  if (!c) {
    c = colonnesTelephone(module);
    colonnesParModule.set(module, c);
  }
  return c;
}

function contenu(colonne: ColonneTelephone, valeur: unknown, devise?: string) {
  if (colonne.type === 'statut') return <BadgeStatut valeur={valeur} petit />;
  if (colonne.estMontant) {
    return valeur === undefined || valeur === null || valeur === '' ? '' : texteMontant(valeur, devise);
  }
  return texteValeur(valeur);
}

export function TableTelephone(p: ProprietesTableTelephone) {
  const colonnes = colonnesDe(p.module);
  const totaux = totauxTelephone(p.fiches, colonnes);
  const toutes = p.fiches.length > 0 && p.fiches.every((f) => p.selection.has(texteValeur(f.id)));
  return (
    <div class="quorix-table-defilement">
      <table class="quorix-table quorix-table-telephone" data-testid={'liste-' + p.module.id}>
        <thead>
          <tr>
            <th class="quorix-cellule-selection">
              <input type="checkbox" checked={toutes} aria-label="Tout sélectionner" onChange={p.onToutSelectionner} />
            </th>
            {colonnes.map((c) => {
              const actif = p.colonneTri === c.cle;
              return (
                <th
                  key={c.cle}
                  scope="col"
                  style={{ textAlign: c.alignement }}
                  aria-sort={actif ? (p.sensTri === 'asc' ? 'ascending' : 'descending') : undefined}
                >
                  <button type="button" class="quorix-titre-colonne" onClick={() => p.onTri(c.cle)}>
                    {c.titre + (actif ? (p.sensTri === 'asc' ? ' ▲' : ' ▼') : '')}
                  </button>
                </th>
              );
            })}
            <th scope="col" class="quorix-cellule-menu">
              ⋮
            </th>
          </tr>
        </thead>
        <tbody>
          {p.fiches.map((f) => {
            const id = texteValeur(f.id);
            const selectionnee = p.selection.has(id);
            const nom = nomAffichageFiche(f);
            return (
              <tr key={id} data-id={id} class={selectionnee ? 'quorix-ligne-selectionnee' : undefined}>
                <td class="quorix-cellule-selection">
                  <input
                    type="checkbox"
                    checked={selectionnee}
                    aria-label={'Sélectionner ' + (texteValeur(f[colonnes[0]?.cle ?? '']) || id)}
                    onChange={() => p.onBasculer(id)}
                  />
                </td>
                {colonnes.map((c, i) => (
                  <td
                    key={c.cle}
                    class={c.estMontant ? 'quorix-cellule-montant' : undefined}
                    style={{ textAlign: c.alignement }}
                    onClick={() => p.onOuvrir(f)}
                  >
                    {i === 0 && estExemple(f) && <BadgeExemple court />}
                    {contenu(c, f[c.cle], p.devise)}
                  </td>
                ))}
                <td class="quorix-cellule-menu">
                  <button
                    type="button"
                    class="quorix-bouton-icone"
                    aria-label={'Actions pour ' + nom}
                    aria-haspopup="dialog"
                    data-testid={'btn-actions-ligne-' + p.module.id}
                    onClick={() => p.onMenu(f)}
                  >
                    ⋮
                  </button>
                </td>
              </tr>
            );
          })}
        </tbody>
        {totaux && (
          <tfoot>
            <tr data-testid={'ligne-totaux-' + p.module.id} class="quorix-ligne-totaux">
              <td />
              {colonnes.map((c, i) => (
                <td key={c.cle} class={c.estMontant ? 'quorix-cellule-montant' : undefined} style={{ textAlign: c.alignement }}>
                  {i === 0 ? `Total (${p.fiches.length})` : c.estMontant ? texteMontant(totaux[c.cle], p.devise) : ''}
                </td>
              ))}
              <td />
            </tr>
          </tfoot>
        )}
      </table>
    </div>
  );
}
