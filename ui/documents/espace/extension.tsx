// What the documents add to the module workspace, through its slot: the alignment zone around
// the list and its bar over the table, the document tools, the selection's PDF export, the
// sheet's and the row menu's document actions (a campaign's quote and invoice among them), and
// the table's cell placement. The buttons and
// the bar are lazy views; the zone stays in the workspace's own script (a double click on a cell
// switches the editor on).
import { module1 } from '../../records/catalogue';
import type { ApportsEspace, ContexteExtensionEspace } from '../../records/espace/extension';
import { texteValeur, type Fiche } from '../../records/espace/liste';
import { ActionsCommerciales, ActionsFicheDocuments, ActionsMenuDocuments, BarreAlignement, BoutonExporterSelection, OutilsDocuments } from '../vues-differees';
import { useDocumentsEspace, type CibleAlignement } from './useDocumentsEspace';
import { ZoneAlignement } from './ZoneAlignement';

/** The first row's first column: the editor's target when it is switched on without one. */
function premiereCible(colonnes: readonly string[], visibles: readonly Fiche[]): CibleAlignement | undefined {
  const cle = colonnes[0];
  const premiere = visibles[0];
  return premiere && cle ? { ligne: texteValeur(premiere.id), cle } : undefined;
}

export function useExtensionDocuments(c: ContexteExtensionEspace): ApportsEspace {
  const docs = useDocumentsEspace(c);
  const { module } = c;
  return {
    envelopperListe: (liste) => (
      <ZoneAlignement module={module} docs={docs}>
        {liste}
      </ZoneAlignement>
    ),
    // The editor works on the full table's cells, so phones show it while the editor is on.
    tableComplete: docs.alignement.actif,
    resoudreAlignement: docs.resoudreCellule,
    outils: (visibles, fermerTiroir) => (
      <OutilsDocuments
        moduleId={module.id}
        docs={docs}
        visibles={visibles}
        premiereCible={premiereCible(module.colonnes, visibles)}
        apresChoix={fermerTiroir}
      />
    ),
    actionsSelection: (selection) => <BoutonExporterSelection moduleId={module.id} docs={docs} selection={selection} />,
    avantTable: (visibles) =>
      docs.alignement.actif && (
        <BarreAlignement module={module} docs={docs} rang={(id) => visibles.findIndex((f) => texteValeur(f.id) === id)} />
      ),
    actionsFiche: (fiche, telephone) => (
      <>
        <ActionsFicheDocuments moduleId={module.id} docs={docs} fiche={fiche} telephone={telephone} />
        {/* A campaign is what the agency quotes and invoices to its client. */}
        {module.id === module1.id && <ActionsCommerciales docs={docs} fiche={fiche} />}
      </>
    ),
    actionsMenu: (fiche, fermer) => <ActionsMenuDocuments docs={docs} fiche={fiche} fermer={fermer} />,
  };
}
