// The list view: indicator cards, the list bar, the tools, the selection actions, the empty
// states and the table (phone or full).
import type { ComponentChildren } from 'preact';
import type { DefinitionModule } from '../catalogue/types';
import { champStatut } from '../catalogue';
import { Icone } from '../../base/icone';
import { useRef } from 'preact/hooks';
import { useFocusCouche } from '../../base/focus-couche';
import { baseIndicateurs, FILTRE_TOUS, type Fiche, type ReglagesListe, type ValeurIndicateur } from './liste';
import { TableComplete, type ActionsLigne, type ResolveurAlignement } from './TableComplete';
import { TableTelephone } from './TableTelephone';

/** A list tool (CSV, …): a button on wide screens, an entry of the tools drawer on phones. */
export interface Outil {
  libelle: string;
  testId: string;
  icone: string;
  desactive?: boolean;
  action?(): void;
  /** A tool that asks for a file: the button opens a file chooser. */
  fichier?: { accept: string; onFichier(fichier: File): void };
}

export interface ProprietesVueListe {
  module: DefinitionModule;
  chargement: boolean;
  total: number;
  visibles: readonly Fiche[];
  indicateurs: readonly ValeurIndicateur[];
  reglages: ReglagesListe;
  selection: ReadonlySet<string>;
  devise?: string;
  peutEcrire: boolean;
  peutSupprimer: boolean;
  telephone: boolean;
  outils: readonly Outil[];
  tiroirOuvert: boolean;
  actions: ActionsLigne;
  resoudreAlignement?: ResolveurAlignement;
  onRecherche(texte: string): void;
  onFiltre(filtre: string): void;
  onEffacerFiltres(): void;
  onTri(cle: string): void;
  onToutSelectionner(): void;
  onAjouter(): void;
  onSupprimerSelection(): void;
  onBasculerTiroir(): void;
  onMenu(fiche: Fiche): void;
  /** Further tools after the buttons (document orientation, alignment, preview, blank form). */
  complementOutils?: ComponentChildren;
  /** Further actions on the selection (PDF export). */
  actionsSelection?: ComponentChildren;
  /** Shown just above the table (the alignment editor bar). */
  avantTable?: ComponentChildren;
}

function BoutonsOutils({ outils }: { outils: readonly Outil[] }) {
  return (
    <>
      {outils.map((o) =>
        o.fichier ? (
          // The label is the button; the chooser inside stays reachable by keyboard.
          <label key={o.testId} class="quorix-bouton quorix-bouton-fichier" data-testid={o.testId}>
            <input
              type="file"
              class="quorix-fichier-cache"
              accept={o.fichier.accept}
              onChange={(e) => {
                const champ = e.currentTarget;
                const fichier = champ.files?.[0];
                // Emptied after each choice, so the same file can be chosen again.
                champ.value = '';
                if (fichier) o.fichier!.onFichier(fichier);
              }}
            />
            <Icone nom={o.icone} taille={18} />
            {o.libelle}
          </label>
        ) : (
          <button key={o.testId} type="button" class="quorix-bouton" data-testid={o.testId} disabled={o.desactive} onClick={o.action}>
            <Icone nom={o.icone} taille={18} />
            {o.libelle}
          </button>
        ),
      )}
    </>
  );
}

/** The phone's tools drawer: focus moves to its first tool, and back to "Outils" when it closes. */
function TiroirOutils(p: { outils: readonly Outil[]; children?: ComponentChildren }) {
  const boite = useRef<HTMLDivElement>(null);
  useFocusCouche(boite);
  return (
    <div ref={boite} class="quorix-tiroir-outils" role="group" aria-label="Outils">
      <BoutonsOutils outils={p.outils} />
      {p.children}
    </div>
  );
}

export function VueListe(p: ProprietesVueListe) {
  const { module } = p;
  const statut = champStatut(module);
  const options = statut?.options ?? [];
  const avecOutils = p.outils.length > 0 || p.complementOutils != null;
  const base = p.chargement ? null : baseIndicateurs(p.visibles);
  const idBase = 'base-indicateurs-' + module.id;
  return (
    <>
      {base && (
        // Says when the figures leave the samples out, or are the samples' own.
        <p id={idBase} class="quorix-indicateurs-base" data-testid={idBase}>
          {'Indicateurs : ' + base}
        </p>
      )}
      <div class="quorix-indicateurs">
        {p.indicateurs.map((ind) => (
          <div key={ind.libelle} class="quorix-indicateur" aria-describedby={base ? idBase : undefined}>
            <span class="quorix-indicateur-libelle">{ind.libelle}</span>
            <strong class="quorix-indicateur-valeur">{ind.texte}</strong>
          </div>
        ))}
      </div>

      <div class="quorix-barre-liste">
        <input
          type="search"
          class="quorix-recherche"
          data-testid={'recherche-' + module.id}
          placeholder="Rechercher…"
          aria-label={'Rechercher dans ' + module.nom}
          value={p.reglages.recherche}
          onInput={(e) => p.onRecherche(e.currentTarget.value)}
        />
        {options.length > 0 && (
          <select
            class="quorix-filtre"
            data-testid={'filtre-' + module.id}
            aria-label={'Filtrer par ' + (statut?.libelle ?? 'statut')}
            value={p.reglages.filtre}
            onChange={(e) => p.onFiltre(e.currentTarget.value)}
          >
            <option value={FILTRE_TOUS}>Tous</option>
            {options.map((o) => (
              <option key={o} value={o}>
                {o}
              </option>
            ))}
          </select>
        )}
        {p.peutEcrire && (
          <button
            type="button"
            class="quorix-bouton quorix-bouton-principal quorix-bouton-ajouter"
            data-testid={'ajouter-' + module.id}
            aria-label={'Ajouter ' + module.objetCentral}
            title={'Ajouter ' + module.objetCentral}
            onClick={p.onAjouter}
          >
            +
          </button>
        )}
      </div>

      {avecOutils &&
        (p.telephone ? (
          <div class="quorix-outils-telephone">
            <button
              type="button"
              class="quorix-bouton"
              data-testid="btn-outils-mobile"
              aria-expanded={p.tiroirOuvert ? 'true' : 'false'}
              onClick={p.onBasculerTiroir}
            >
              <Icone nom="parametres" taille={18} />
              Outils
            </button>
            {p.tiroirOuvert && (
              <TiroirOutils outils={p.outils}>
                {p.complementOutils}
              </TiroirOutils>
            )}
          </div>
        ) : (
          <div class="quorix-outils" role="toolbar" aria-label="Outils">
            <BoutonsOutils outils={p.outils} />
            {p.complementOutils}
          </div>
        ))}

      {p.selection.size > 0 && (p.peutSupprimer || p.actionsSelection != null) && (
        <div class="quorix-actions-selection">
          {p.peutSupprimer && (
            <button type="button" class="quorix-bouton quorix-bouton-destructif" onClick={p.onSupprimerSelection}>
              <Icone nom="corbeille" taille={18} />
              {`Supprimer (${p.selection.size})`}
            </button>
          )}
          {p.actionsSelection}
        </div>
      )}

      {p.avantTable}

      {p.chargement ? (
        <p class="quorix-liste-vide" role="status">
          Chargement des données locales...
        </p>
      ) : p.total === 0 ? (
        <div class="quorix-liste-vide">
          <p>{'Aucun élément enregistré dans ' + module.nom + '.'}</p>
          {p.peutEcrire && (
            <button type="button" class="quorix-bouton quorix-bouton-principal" onClick={p.onAjouter}>
              Créer le premier élément
            </button>
          )}
        </div>
      ) : p.visibles.length === 0 ? (
        <div class="quorix-liste-vide">
          <p>Aucun résultat ne correspond à votre recherche ou à vos filtres.</p>
          <button type="button" class="quorix-bouton" onClick={p.onEffacerFiltres}>
            Effacer les filtres
          </button>
        </div>
      ) : p.telephone ? (
        <TableTelephone
          module={module}
          fiches={p.visibles}
          selection={p.selection}
          devise={p.devise}
          colonneTri={p.reglages.colonneTri}
          sensTri={p.reglages.sensTri}
          onTri={p.onTri}
          onToutSelectionner={p.onToutSelectionner}
          onBasculer={p.actions.basculer}
          onOuvrir={p.actions.ouvrir}
          onMenu={p.onMenu}
        />
      ) : (
        <TableComplete
          module={module}
          fiches={p.visibles}
          selection={p.selection}
          devise={p.devise}
          peutEcrire={p.peutEcrire}
          colonneTri={p.reglages.colonneTri}
          sensTri={p.reglages.sensTri}
          onTri={p.onTri}
          onToutSelectionner={p.onToutSelectionner}
          actions={p.actions}
          resoudreAlignement={p.resoudreAlignement}
        />
      )}
    </>
  );
}
