// The module workspace: the one screen through which users work on any module. The module
// definition decides its columns, fields, indicators and default sort; the shell gives the user,
// the rights, the mode, what higher subsystems add (the extension) and, on a collaborator device,
// the main device's data and write handler. Here the hooks beside it meet the views.
import { useEffect, useLayoutEffect, useRef, useState } from 'preact/hooks';
import type { DefinitionModule } from '../catalogue/types';
import { nomAffichageFiche } from '../champs/fiche';
import { structureParDefaut, type StructureOrganisme } from '../structure/structure';
import { taxeAgence } from '../structure/commercial';
import { refusSuppression } from './suppression';
import type { EnvoiChangement } from '../formulaire/changement';
import type { SaisieRefusee } from '../formulaire/ecriture';
import { baseDe, type BaseEcriture } from '../db';
import { VueFormulaire } from '../formulaire/VueFormulaire';
import { DialogueSaisie } from '../formulaire/DialogueSaisie';
import { BarreMessage } from '../../base/BarreMessage';
import { BarreVue, EnteteListe } from './BarresEspace';
import { ApercuImport, useImport } from '../import';
import { fichesExternes, fichesLocales } from './chargement';
import { DialogueSuppression } from './DialogueSuppression';
import { SANS_EXTENSION, type ExtensionEspace } from './extension';
import { fichesVisibles } from './chargement';
import { texteValeur, type Fiche } from './liste';
import { MenuLigne } from './MenuLigne';
import { actionWhatsApp, outilsListe } from './outils';
import { useDispositionTelephone } from './telephone';
import { useActionsLigne } from './useActionsLigne';
import { useFichesModule } from './useFichesModule';
import { useFormulaireEspace } from './useFormulaireEspace';
import { useDemandesShell, useRapportsShell, type DemandesShell, type RapportsShell } from './useLienShell';
import { useListeEspace } from './useListeEspace';
import { garderResume, resumer } from './premier-ecran';
import { sourceFichesEspace } from './source-fiches';
import { useRetourModule } from './useRetourModule';
import { useSelection } from './useSelection';
import { useSuggestions } from './useSuggestions';
import { useSuppressionEspace } from './useSuppressionEspace';
import { useVuesEspace } from './useVuesEspace';
import { titreVue } from './vue';
import { VueFiche } from './VueFiche';
import { VueListe } from './VueListe';
import './espace.css';

export interface ProprietesEspaceModule extends DemandesShell, RapportsShell {
  config: DefinitionModule;
  utilisateur: string;
  /** The account's rights: a reader has neither. */
  peutEcrire: boolean;
  peutSupprimer: boolean;
  /** What higher subsystems add (the documents); the same function for the workspace's life. */
  extension?: ExtensionEspace;
  devise?: string;
  structure?: StructureOrganisme;
  /** Collaborator device: sends one mutation to the main device. */
  onMutationExterne?: EnvoiChangement;
  onDonneesModifiees?: () => void;
  onEntrainerFormulaire?: (moduleId: string) => void;
  /** Keeps a save refused over a newer version for the conflict dialog (main device). */
  onSaisieRefusee?: (s: SaisieRefusee) => Promise<void>;
}

const cleOuverture = (module: DefinitionModule, formation: boolean) => `${module.id}|${formation ? 'form' : 'op'}`;

export function EspaceModule(p: ProprietesEspaceModule) {
  const module = p.config;
  const formation = p.modeFormation === true;
  const cle = cleOuverture(module, formation);

  const [message, setMessage] = useState('');
  const telephone = useDispositionTelephone(module.id);

  const form = useFormulaireEspace({
    module: () => actuel.current.p.config,
    modeFormation: () => actuel.current.p.modeFormation === true,
    cle: () => actuel.current.cle,
    peutEcrire: () => actuel.current.p.peutEcrire,
    taxeAgence: () => taxeAgence(actuel.current.p.structure),
    contexte: contexteEcriture,
    message: setMessage,
    avantOuverture: () => {
      // A message belongs to the view it came from.
      setMessage('');
      vues.avantFormulaire();
    },
    montrer: () => vues.montrerFormulaire(),
    retourListe: () => vues.montrerListe(),
    apresEnregistrement: async (fiche) => {
      if (fiche) vues.garderFiche(fiche);
      await rechargerEtSignaler();
    },
  });
  const formulaire = form.formulaire;

  // Latest props for handlers called from events and async continuations.
  const actuel = useRef({ p, cle });
  actuel.current = { p, cle };
  const fichesAffichees = useRef<readonly Record<string, unknown>[]>([]);
  const { fiches, chargement, partiel, donnees, charger } = useFichesModule(
    cle,
    () => sourceFichesEspace(actuel.current.p, actuel.current.cle),
    (liste) => vues.suivreListe(liste),
  );

  function contexteEcriture() {
    const { p: props } = actuel.current;
    return {
      utilisateur: props.utilisateur,
      modeFormation: props.modeFormation === true,
      onMutationExterne: props.onMutationExterne,
      garderSaisieRefusee: props.onSaisieRefusee,
    };
  }

  /** The version of a record as shown now: a list action is made from it. */
  function baseAffichee(id: string): BaseEcriture | undefined {
    const ouverte = vues.ficheOuverte;
    const affichee = ouverte && String(ouverte.id) === id ? ouverte : fichesAffichees.current.find((f) => String(f.id) === id);
    return affichee ? baseDe(affichee) : undefined;
  }

  async function rechargerEtSignaler() {
    await charger();
    actuel.current.p.onDonneesModifiees?.();
  }

  const ouverture = useDemandesShell(p, {
    vue: () => vues.vueCourante(),
    revenirListe: () => revenirListe(false),
    charger: () => void charger(),
  });
  const vues = useVuesEspace({ moduleId: module.id, cle, ouverture, donnees, chargement });
  const { vue } = vues;
  fichesAffichees.current = fiches;
  const liste = useListeEspace(module, fiches, p.devise, partiel);
  // The whole list of local records as shown with the opening settings: kept for the next opening.
  useEffect(() => {
    if (donnees.cle !== cle || donnees.partiel || donnees.generation === undefined || chargement) return;
    const resume = resumer(liste.visibles, liste.reglages, liste.indicateurs, p.devise ?? '', donnees.generation);
    if (resume) garderResume(module.table, formation, resume);
  }, [donnees, liste.visibles, liste.indicateurs]);
  const selection = useSelection();
  const importer = useImport({
    module: () => actuel.current.p.config,
    peutEcrire: () => actuel.current.p.peutEcrire,
    contexte: contexteEcriture,
    existantes: () => {
      const { p: props } = actuel.current;
      return props.onMutationExterne
        ? Promise.resolve(fichesExternes(props.tablesExternes, props.config.table))
        : fichesLocales(props.config.table, props.modeFormation === true);
    },
    message: setMessage,
    apresImport: rechargerEtSignaler,
  });
  const suppression = useSuppressionEspace({
    table: () => actuel.current.p.config.table,
    peutSupprimer: () => actuel.current.p.peutSupprimer,
    refus: (ids) => refusSuppression(actuel.current.p.config, fichesAffichees.current, ids),
    contexte: contexteEcriture,
    baseAffichee,
    message: setMessage,
    avantDemande: vues.fermerMenu,
    apresSuppression: async (supprimes) => {
      selection.retirer(supprimes);
      vues.oublierSupprimes(supprimes);
      await rechargerEtSignaler();
    },
  });

  // Opening a module, also when the training mode changes or the shell asks to open it again.
  useLayoutEffect(() => {
    vues.reinitialiser();
    form.oublier();
    selection.vider();
    setMessage('');
    suppression.annuler();
    importer.annuler();
    liste.reinitialiser();
    void charger();
  }, [cle, ouverture]);

  const suggestions = useSuggestions(module, vue === 'formulaire', p.tablesExternes);

  const titre = titreVue(module, vue, formulaire?.idEdite != null);
  useRapportsShell(p, { vue, titre, dirty: vue === 'formulaire' && formulaire?.dirty === true, ouverture });

  /** Back to the list; a form with unsaved changes asks first unless forced. */
  function revenirListe(force: boolean) {
    if (vues.vueCourante() === 'formulaire' && !form.peutFermer(force)) return;
    form.oublier();
    if (vues.vueCourante() !== 'liste') setMessage('');
    vues.montrerListe();
  }

  /** The sheet of a record; the message of the view left behind goes with it. */
  function ouvrirFiche(fiche: Fiche) {
    setMessage('');
    vues.ouvrirFiche(fiche);
  }

  const etatRetour = {
    dialogueFormulaire: formulaire?.dialogue === true,
    tiroir: vues.tiroir,
    suppression: suppression.enAttente !== null,
    menuLigne: vues.menuLigne !== null,
    vue,
  };
  useRetourModule(etatRetour, (effet) => {
    if (effet === 'dialogue') form.fermerDialogue();
    else if (effet === 'tiroir') vues.fermerTiroir();
    else if (effet === 'suppression') suppression.annuler();
    else if (effet === 'menu') vues.fermerMenu();
    else revenirListe(false);
  });
  const actionsLigne = useActionsLigne({ basculer: selection.basculer, ouvrir: ouvrirFiche, modifier: form.ouvrirEdition });

  const { visibles } = liste;
  // Until the whole list is there, tools that work on it wait (an export of the first rows would be wrong).
  const entiere = partiel ? [] : visibles;
  const outils = outilsListe({
    module,
    visibles: entiere,
    peutEcrire: p.peutEcrire,
    modeFormation: formation,
    devise: p.devise ?? p.structure?.devise ?? structureParDefaut().devise,
    onMessage: setMessage,
    onImporter: importer.ouvrir,
    fermerTiroir: vues.fermerTiroir,
  });
  const lireTable = (table: string) => fichesVisibles(table, actuel.current.p.tablesExternes);
  const whatsapp = actionWhatsApp(module, p.structure, p.devise, lireTable, setMessage);
  const apports = (p.extension ?? SANS_EXTENSION)({
    module,
    cle,
    structure: p.structure,
    devise: p.devise,
    onMessage: setMessage,
    onWhatsApp: whatsapp,
    idsExistants: () => new Set(fiches.map((f) => texteValeur(f.id))),
    utilisateur: p.utilisateur,
    peutEcrire: p.peutEcrire,
    modeFormation: formation,
    onMutationExterne: p.onMutationExterne,
    lireTable,
    apresEcriture: async (fiche) => {
      if (fiche && vues.vueCourante() === 'fiche') vues.garderFiche(fiche);
      await rechargerEtSignaler();
    },
  });

  const { ficheOuverte, menuLigne } = vues;
  const vueListe = vue === 'liste' && (
    <VueListe
      module={module}
      chargement={chargement || liste.attente}
      total={partiel ? partiel.nombre : fiches.length}
      nombrePartiel={partiel?.nombre}
      visibles={visibles}
      indicateurs={liste.indicateurs}
      reglages={liste.reglages}
      selection={selection.selection}
      devise={p.devise}
      peutEcrire={p.peutEcrire}
      peutSupprimer={p.peutSupprimer}
      telephone={telephone && apports.tableComplete !== true}
      outils={outils}
      tiroirOuvert={vues.tiroir}
      actions={actionsLigne}
      onRecherche={liste.rechercher}
      onFiltre={liste.filtrer}
      onEffacerFiltres={liste.effacerFiltres}
      onTri={liste.trier}
      onToutSelectionner={() => selection.toutSelectionner(visibles)}
      onAjouter={form.ouvrirNouveau}
      onSupprimerSelection={() =>
        suppression.demander([...selection.selection], `${selection.selection.size} élément(s) sélectionné(s)`)
      }
      onBasculerTiroir={vues.basculerTiroir}
      onMenu={vues.ouvrirMenu}
      resoudreAlignement={apports.resoudreAlignement}
      complementOutils={apports.outils?.(entiere, vues.fermerTiroir)}
      actionsSelection={apports.actionsSelection?.(selection.parmi(liste.triees))}
      avantTable={apports.avantTable?.(visibles)}
    />
  );

  return (
    <section class="quorix-espace" data-testid={'module-' + module.id} aria-label={module.nom}>
      {vue === 'liste' ? (
        <EnteteListe module={module} visibles={visibles} peutEcrire={p.peutEcrire} partiel={partiel} />
      ) : (
        <BarreVue
          objetCentral={module.objetCentral}
          vue={vue}
          edition={formulaire?.idEdite != null}
          telephone={telephone}
          onRetour={() => revenirListe(false)}
        />
      )}

      <BarreMessage message={message} onFermer={() => setMessage('')} testId="message-info-module" classe="quorix-message-module" collante />

      {vueListe && apports.envelopperListe ? apports.envelopperListe(vueListe) : vueListe}

      {vue === 'formulaire' && formulaire && (
        <VueFormulaire
          module={module}
          etat={formulaire}
          devise={p.devise}
          modeFormation={formation}
          suggestions={suggestions}
          onEntrainer={p.onEntrainerFormulaire ? () => p.onEntrainerFormulaire?.(module.id) : undefined}
          onChanger={form.changer}
          onChangerValeurs={form.changerValeurs}
          taxeAgence={taxeAgence(p.structure)}
          onEnregistrer={() => void form.enregistrer()}
          onAnnuler={() => revenirListe(false)}
        />
      )}

      {vue === 'fiche' && ficheOuverte && (
        <VueFiche
          module={module}
          fiche={ficheOuverte}
          devise={p.devise}
          peutEcrire={p.peutEcrire}
          peutSupprimer={p.peutSupprimer}
          onModifier={() => form.ouvrirEdition(ficheOuverte)}
          onSupprimer={() => suppression.demander([texteValeur(ficheOuverte.id)], `cette fiche (${module.objetCentral})`)}
          onWhatsApp={() => whatsapp(ficheOuverte)}
          actionsDocuments={apports.actionsFiche?.(ficheOuverte, telephone)}
        />
      )}

      {menuLigne && (
        <MenuLigne
          moduleId={module.id}
          fiche={menuLigne}
          peutEcrire={p.peutEcrire}
          peutSupprimer={p.peutSupprimer}
          onFermer={vues.fermerMenu}
          onOuvrir={ouvrirFiche}
          onModifier={form.ouvrirEdition}
          onSupprimer={(f) => suppression.demander([texteValeur(f.id)], nomAffichageFiche(f))}
          actionsDocuments={apports.actionsMenu?.(menuLigne, vues.fermerMenu)}
        />
      )}

      {importer.etat && <ApercuImport module={module} etat={importer.etat} actions={importer} devise={p.devise} />}

      {suppression.enAttente && (
        <DialogueSuppression
          nom={suppression.enAttente.nom}
          onAnnuler={suppression.annuler}
          onConfirmer={() => void suppression.confirmer()}
        />
      )}

      {vue === 'formulaire' && formulaire?.dialogue && (
        <DialogueSaisie
          onContinuer={form.fermerDialogue}
          onAbandonner={() => revenirListe(true)}
          onEnregistrer={() => void form.enregistrer()}
        />
      )}
    </section>
  );
}
