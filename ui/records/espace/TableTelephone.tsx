// The compact list of the phone layout: three chosen columns, a tap anywhere opening the record
// sheet, a "⋮" menu per row and a totals row for the money columns. The whole visible list is
// the table (totals and counts included); only rows near the viewport are drawn.
import { Component } from 'preact';
import { useMemo, useRef } from 'preact/hooks';
import type { DefinitionModule, SensTri } from '../catalogue/types';
import { nomAffichageFiche } from '../champs/fiche';
import { champNomTelephone, colonnesTelephone, ligneTotauxTelephone, type ColonneTelephone } from '../champs/liste-telephone';
import { texteMontant } from '../champs/montants';
import { BadgeExemple, BadgeStatut } from './cellules';
import { champParCle } from '../catalogue';
import { largeurColonneTelephone } from './colonnes-table';
import { clesLignes } from './fenetre';
import { estExemple, texteValeur, type Fiche } from './liste';
import { useFenetreLignes } from './useFenetreLignes';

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

interface ColonnesModule {
  colonnes: ColonneTelephone[];
  /** The business name shown under the reference, when the columns leave it out. */
  champNom: string | undefined;
}

const colonnesParModule = new WeakMap<DefinitionModule, ColonnesModule>();
function colonnesDe(module: DefinitionModule): ColonnesModule {
  let c = colonnesParModule.get(module);
  if (!c) {
    const colonnes = colonnesTelephone(module);
    c = { colonnes, champNom: champNomTelephone(module, colonnes) };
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

/** Dates and numbers on one line; an amount's figures together; text cut with "…" past a long word. */
function classeCellule(c: ColonneTelephone): string | undefined {
  if (c.estMontant) return 'quorix-cellule-montant-telephone';
  if (c.type === 'date' || c.type === 'entier') return 'quorix-cellule-montant';
  return c.type === 'statut' ? undefined : 'quorix-cellule-texte';
}

/** Estimated height of a row before any is measured. */
const HAUTEUR_ESTIMEE = 45;

/** Row handlers, the same object for the table's life so that unchanged rows never redraw. */
interface ActionsTelephone {
  basculer(id: string): void;
  ouvrir(fiche: Fiche): void;
  menu(fiche: Fiche): void;
}

interface ProprietesLigneTelephone {
  fiche: Fiche;
  rang: number;
  colonnes: readonly ColonneTelephone[];
  champNom: string | undefined;
  selectionnee: boolean;
  devise?: string;
  moduleId: string;
  actions: ActionsTelephone;
}

class LigneTelephone extends Component<ProprietesLigneTelephone> {
  override shouldComponentUpdate(s: ProprietesLigneTelephone): boolean {
    const p = this.props;
    return (
      s.fiche !== p.fiche ||
      s.rang !== p.rang ||
      s.selectionnee !== p.selectionnee ||
      s.colonnes !== p.colonnes ||
      s.champNom !== p.champNom ||
      s.devise !== p.devise ||
      s.actions !== p.actions
    );
  }

  override render() {
    const { fiche: f, rang, colonnes, champNom, selectionnee, devise, moduleId, actions } = this.props;
    const id = texteValeur(f.id);
    const nom = champNom === undefined ? '' : texteValeur(f[champNom]).trim();
    return (
      <tr data-id={id} aria-rowindex={rang + 2} class={selectionnee ? 'quorix-ligne-selectionnee' : undefined}>
        <td class="quorix-cellule-selection">
          {/* The label is the 44 px target around the small box. */}
          <label class="quorix-zone-case">
            <input
              type="checkbox"
              checked={selectionnee}
              aria-label={'Sélectionner ' + (texteValeur(f[colonnes[0]?.cle ?? '']) || id)}
              onChange={() => actions.basculer(id)}
            />
          </label>
        </td>
        {colonnes.map((c, i) =>
          i === 0 ? (
            // The reference stays on one line; cut with "…", it is whole in the title.
            <td key={c.cle} class="quorix-cellule-reference" style={{ textAlign: c.alignement }} onClick={() => actions.ouvrir(f)}>
              <span class="quorix-reference" title={texteValeur(f[c.cle]) || undefined}>
                {estExemple(f) && <BadgeExemple court />}
                {contenu(c, f[c.cle], devise)}
              </span>
              {/* Whose job it is, on one line; cut with "…", it is whole in the title. */}
              {nom !== '' && (
                <span class="quorix-nom-ligne" title={nom}>
                  {nom}
                </span>
              )}
            </td>
          ) : (
            <td
              key={c.cle}
              class={classeCellule(c)}
              style={{ textAlign: c.alignement }}
              title={classeCellule(c) === 'quorix-cellule-texte' ? texteValeur(f[c.cle]) || undefined : undefined}
              onClick={() => actions.ouvrir(f)}
            >
              {contenu(c, f[c.cle], devise)}
            </td>
          ),
        )}
        <td class="quorix-cellule-menu">
          <button
            type="button"
            class="quorix-bouton-icone"
            aria-label={'Actions pour ' + nomAffichageFiche(f)}
            aria-haspopup="dialog"
            data-testid={'btn-actions-ligne-' + moduleId}
            onClick={() => actions.menu(f)}
          >
            ⋮
          </button>
        </td>
      </tr>
    );
  }
}

export function TableTelephone(p: ProprietesTableTelephone) {
  const { colonnes, champNom } = colonnesDe(p.module);
  const totaux = useMemo(() => ligneTotauxTelephone(p.module, p.fiches, colonnes), [p.module, p.fiches, colonnes]);
  const toutes = useMemo(
    () => p.fiches.length > 0 && p.fiches.every((f) => p.selection.has(texteValeur(f.id))),
    [p.fiches, p.selection],
  );
  const cles = useMemo(() => clesLignes(p.fiches.map((f) => texteValeur(f.id))), [p.fiches]);
  const fenetre = useFenetreLignes<HTMLTableSectionElement>({
    cles,
    moduleId: p.module.id,
    sorte: 'telephone',
    estimee: HAUTEUR_ESTIMEE,
  });
  const dernieres = useRef(p);
  dernieres.current = p;
  const actions = useMemo<ActionsTelephone>(
    () => ({
      basculer: (id) => dernieres.current.onBasculer(id),
      ouvrir: (f) => dernieres.current.onOuvrir(f),
      menu: (f) => dernieres.current.onMenu(f),
    }),
    [],
  );
  const nombreColonnes = colonnes.length + 2;
  // Sized columns get their width; text columns share the rest of the box.
  const largeurs = useMemo(
    () => colonnes.map((c, i) => largeurColonneTelephone(champParCle(p.module, c.cle), c.titre, c.estMontant, i === 0)),
    [colonnes, p.module],
  );
  return (
    <div class="quorix-table-defilement">
      <table
        class="quorix-table quorix-table-telephone"
        data-testid={'liste-' + p.module.id}
        aria-label={p.module.nom}
        aria-rowcount={p.fiches.length + 1 + (totaux ? 1 : 0)}
      >
        <colgroup>
          <col class="quorix-colonne-case" />
          {colonnes.map((c, i) => (
            <col key={c.cle} style={largeurs[i] ? { width: largeurs[i] } : undefined} />
          ))}
          <col class="quorix-colonne-case" />
        </colgroup>
        <thead>
          <tr aria-rowindex={1}>
            <th class="quorix-cellule-selection">
              <label class="quorix-zone-case">
                <input type="checkbox" checked={toutes} aria-label="Tout sélectionner" onChange={p.onToutSelectionner} />
              </label>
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
        <tbody
          ref={fenetre.corps}
          onKeyDown={fenetre.surTouche}
          onFocusIn={fenetre.surFocus}
          onFocusOut={fenetre.surPerteFocus}
        >
          {fenetre.morceaux.map((m, n) => {
            if ('vide' in m) {
              return (
                <tr key={'vide-' + n} class="quorix-lignes-non-dessinees" aria-hidden="true">
                  <td colSpan={nombreColonnes} style={{ height: m.vide + 'px' }} />
                </tr>
              );
            }
            const f = p.fiches[m.index]!;
            return (
              <LigneTelephone
                key={cles[m.index]}
                fiche={f}
                rang={m.index}
                colonnes={colonnes}
                champNom={champNom}
                selectionnee={p.selection.has(texteValeur(f.id))}
                devise={p.devise}
                moduleId={p.module.id}
                actions={actions}
              />
            );
          })}
        </tbody>
        {totaux && (
          <tfoot>
            <tr data-testid={'ligne-totaux-' + p.module.id} class="quorix-ligne-totaux" aria-rowindex={p.fiches.length + 2}>
              <td />
              {colonnes.map((c, i) => (
                <td key={c.cle} class={c.estMontant ? 'quorix-cellule-montant-telephone' : undefined} style={{ textAlign: c.alignement }}>
                  {i === 0 ? totaux.libelle : c.estMontant ? texteMontant(totaux.montants[c.cle], p.devise) : ''}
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
