// The module workspace: the one screen through which users work on any module. The module
// definition decides its columns, fields, indicators and default sort; the shell gives the user,
// the rights, the mode, what higher subsystems add (the extension) and, on a collaborator device,
// the main device's data and write handler. Here the hooks beside it meet the views.
import { useLayoutEffect, useMemo, useRef, useState } from 'preact/hooks';
import type { DefinitionModule } from '../catalogue/types';
import { nomAffichageFiche } from '../champs/fiche';
import type { StructureOrganisme } from '../../shell/structure';
import type { GestionnaireMutation } from '../formulaire/ecriture';
import { VueFormulaire } from '../formulaire/VueFormulaire';
import { DialogueSaisie } from '../formulaire/DialogueSaisie';
import { BarreMessage, BarreVue, EnteteListe } from './BarresEspace';
import { DialogueSuppression } from './DialogueSuppression';
import { SANS_EXTENSION, type ExtensionEspace } from './extension';
import { FILTRE_TOUS, texteValeur, triApresClic, type Fiche } from './liste';
import { demanderAncre } from './memoire-fenetre';
import { MenuLigne } from './MenuLigne';
import { actionWhatsApp, outilsListe } from './outils';
import type { ActionsLigne } from './TableComplete';
import { useDispositionTelephone } from './telephone';
import { useDefilementListe } from './useDefilementListe';
import { useFichesModule } from './useFichesModule';
import { useFormulaireEspace } from './useFormulaireEspace';
import { useDemandesShell, useRapportsShell, type DemandesShell, type RapportsShell } from './useLienShell';
import { useListeEspace } from './useListeEspace';
import { useRetourModule } from './useRetourModule';
import { useSelection } from './useSelection';
import { useSuppressionEspace } from './useSuppressionEspace';
import { titreVue, type VueEspace } from './vue';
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
  onMutationExterne?: GestionnaireMutation;
  onDonneesModifiees?: () => void;
  onEntrainerFormulaire?: (moduleId: string) => void;
}

const cleOuverture = (module: DefinitionModule, formation: boolean) => `${module.id}|${formation ? 'form' : 'op'}`;

export function EspaceModule(p: ProprietesEspaceModule) {
  const module = p.config;
  const formation = p.modeFormation === true;
  const cle = cleOuverture(module, formation);

  const [vue, setVue] = useState<VueEspace>('liste');
  const [ficheOuverte, setFicheOuverte] = useState<Fiche | null>(null);
  const [message, setMessage] = useState('');
  const [menuLigne, setMenuLigne] = useState<Fiche | null>(null);
  const [tiroir, setTiroir] = useState(false);
  const fermerTiroir = () => setTiroir(false);
  const telephone = useDispositionTelephone();
  // A switch between the phone list and the full table keeps the row the user was looking at.
  const dispositionPrecedente = useRef(telephone);
  if (dispositionPrecedente.current !== telephone) {
    dispositionPrecedente.current = telephone;
    demanderAncre(module.id);
  }

  const form = useFormulaireEspace({
    module: () => actuel.current.p.config,
    modeFormation: () => actuel.current.p.modeFormation === true,
    cle: () => actuel.current.cle,
    peutEcrire: () => actuel.current.p.peutEcrire,
    contexte: contexteEcriture,
    message: setMessage,
    avantOuverture: () => {
      if (actuel.current.vue === 'liste') defilement.memoriser();
      setMenuLigne(null);
      fermerTiroir();
    },
    montrer: () => {
      setVue('formulaire');
      window.scrollTo({ top: 0, behavior: 'instant' });
    },
    retourListe: () => {
      setVue('liste');
      defilement.restaurer();
    },
    apresEnregistrement: async (fiche) => {
      if (fiche) setFicheOuverte(fiche);
      await rechargerEtSignaler();
    },
  });
  const formulaire = form.formulaire;

  // Latest props and state for handlers called from events and async continuations.
  const actuel = useRef({ p, vue, ficheOuverte, cle, chargement: true });
  const { fiches, chargement, donnees, charger } = useFichesModule(
    cle,
    () => ({
      cle: actuel.current.cle,
      table: actuel.current.p.config.table,
      modeFormation: actuel.current.p.modeFormation === true,
      tablesExternes: actuel.current.p.tablesExternes,
    }),
    // The sheet follows its record's new version when the new list has it.
    (liste) => setFicheOuverte((f) => (f ? (liste.find((x) => x.id === f.id) ?? f) : f)),
  );
  actuel.current = { p, vue, ficheOuverte, cle, chargement };

  function contexteEcriture() {
    const { p: props } = actuel.current;
    return { utilisateur: props.utilisateur, modeFormation: props.modeFormation === true, onMutationExterne: props.onMutationExterne };
  }

  async function rechargerEtSignaler() {
    await charger();
    actuel.current.p.onDonneesModifiees?.();
  }

  const ouverture = useDemandesShell(p, {
    vue: () => actuel.current.vue,
    revenirListe: () => revenirListe(false),
    charger: () => void charger(),
  });
  const liste = useListeEspace(module, fiches, p.devise);
  const selection = useSelection();
  const suppression = useSuppressionEspace({
    table: () => actuel.current.p.config.table,
    peutSupprimer: () => actuel.current.p.peutSupprimer,
    contexte: contexteEcriture,
    message: setMessage,
    avantDemande: () => setMenuLigne(null),
    apresSuppression: async (supprimes) => {
      selection.retirer(supprimes);
      const ouverte = actuel.current.ficheOuverte;
      if (ouverte && supprimes.has(texteValeur(ouverte.id))) {
        setFicheOuverte(null);
        if (actuel.current.vue === 'fiche') {
          setVue('liste');
          defilement.restaurer();
        }
      }
      await rechargerEtSignaler();
    },
  });

  // Opening a module, also when the training mode changes or the shell asks to open it again.
  useLayoutEffect(() => {
    setVue('liste');
    form.oublier();
    setFicheOuverte(null);
    selection.vider();
    setMessage('');
    suppression.annuler();
    setMenuLigne(null);
    fermerTiroir();
    liste.reinitialiser();
    void charger();
  }, [cle, ouverture]);
  const defilement = useDefilementListe({
    moduleId: module.id,
    cle,
    ouverture,
    donnees,
    chargement,
    listeAffichee: () => actuel.current.vue === 'liste' && !actuel.current.chargement,
  });

  const titre = titreVue(module, vue, formulaire?.idEdite != null);
  useRapportsShell(p, { vue, titre, dirty: vue === 'formulaire' && formulaire?.dirty === true, ouverture });

  function ouvrirFiche(fiche: Fiche) {
    defilement.memoriser();
    setMenuLigne(null);
    setFicheOuverte(fiche);
    setVue('fiche');
    window.scrollTo({ top: 0, behavior: 'instant' });
  }

  /** Back to the list; a form with unsaved changes asks first unless forced. */
  function revenirListe(force: boolean) {
    if (actuel.current.vue === 'formulaire' && !form.peutFermer(force)) return;
    form.oublier();
    setVue('liste');
    defilement.restaurer();
  }

  useRetourModule({
    etat: () => ({
      dialogueFormulaire: formulaire?.dialogue === true,
      tiroir,
      suppression: suppression.enAttente !== null,
      menuLigne: menuLigne !== null,
      vue,
    }),
    fermer: (effet) => {
      if (effet === 'dialogue') form.fermerDialogue();
      else if (effet === 'tiroir') fermerTiroir();
      else if (effet === 'suppression') suppression.annuler();
      else if (effet === 'menu') setMenuLigne(null);
      else revenirListe(false);
    },
  });

  // Row handlers stay the same object for the workspace's life, so unchanged rows never redraw.
  const refActions = useRef({ ouvrirFiche, ouvrirEdition: form.ouvrirEdition });
  refActions.current = { ouvrirFiche, ouvrirEdition: form.ouvrirEdition };
  const actionsLigne = useMemo<ActionsLigne>(
    () => ({
      basculer: selection.basculer,
      ouvrir: (fiche) => refActions.current.ouvrirFiche(fiche),
      modifier: (fiche) => refActions.current.ouvrirEdition(fiche),
    }),
    [],
  );

  const { visibles } = liste;
  const outils = outilsListe({
    module,
    visibles,
    peutEcrire: p.peutEcrire,
    utilisateur: p.utilisateur,
    modeFormation: formation,
    onMutationExterne: p.onMutationExterne,
    onMessage: setMessage,
    onImporte: rechargerEtSignaler,
    fermerTiroir,
  });
  const whatsapp = actionWhatsApp(module, p.structure, p.devise, setMessage);
  const apports = (p.extension ?? SANS_EXTENSION)({
    module,
    cle,
    structure: p.structure,
    devise: p.devise,
    onMessage: setMessage,
    onWhatsApp: whatsapp,
    idsExistants: () => new Set(fiches.map((f) => texteValeur(f.id))),
  });

  const vueListe = vue === 'liste' && (
    <VueListe
      module={module}
      chargement={chargement}
      total={fiches.length}
      visibles={visibles}
      indicateurs={liste.indicateurs}
      reglages={liste.reglages}
      selection={selection.selection}
      devise={p.devise}
      peutEcrire={p.peutEcrire}
      peutSupprimer={p.peutSupprimer}
      telephone={telephone && apports.tableComplete !== true}
      outils={outils}
      tiroirOuvert={tiroir}
      actions={actionsLigne}
      onRecherche={(recherche) => liste.changer({ recherche })}
      onFiltre={(filtre) => liste.changer({ filtre })}
      onEffacerFiltres={() => liste.changer({ recherche: '', filtre: FILTRE_TOUS })}
      onTri={(cleColonne) => liste.changer(triApresClic(liste.reglages, cleColonne))}
      onToutSelectionner={() => selection.toutSelectionner(visibles.map((f) => texteValeur(f.id)))}
      onAjouter={form.ouvrirNouveau}
      onSupprimerSelection={() =>
        suppression.demander([...selection.selection], `${selection.selection.size} élément(s) sélectionné(s)`)
      }
      onBasculerTiroir={() => setTiroir((t) => !t)}
      onMenu={setMenuLigne}
      resoudreAlignement={apports.resoudreAlignement}
      complementOutils={apports.outils?.(visibles, fermerTiroir)}
      actionsSelection={apports.actionsSelection?.(liste.triees.filter((f) => selection.selection.has(texteValeur(f.id))))}
      avantTable={apports.avantTable?.(visibles)}
    />
  );

  return (
    <section class="quorix-espace" data-testid={'module-' + module.id} aria-label={module.nom}>
      {vue === 'liste' ? (
        <EnteteListe module={module} visibles={visibles} peutEcrire={p.peutEcrire} />
      ) : (
        <BarreVue
          objetCentral={module.objetCentral}
          vue={vue}
          edition={formulaire?.idEdite != null}
          telephone={telephone}
          onRetour={() => revenirListe(false)}
        />
      )}

      <BarreMessage message={message} onFermer={() => setMessage('')} />

      {vueListe && apports.envelopperListe ? apports.envelopperListe(vueListe) : vueListe}

      {vue === 'formulaire' && formulaire && (
        <VueFormulaire
          module={module}
          etat={formulaire}
          devise={p.devise}
          modeFormation={formation}
          onEntrainer={p.onEntrainerFormulaire ? () => p.onEntrainerFormulaire?.(module.id) : undefined}
          onChanger={form.changer}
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
          onFermer={() => setMenuLigne(null)}
          onOuvrir={ouvrirFiche}
          onModifier={form.ouvrirEdition}
          onSupprimer={(f) => suppression.demander([texteValeur(f.id)], nomAffichageFiche(f))}
          actionsDocuments={apports.actionsMenu?.(menuLigne, () => setMenuLigne(null))}
        />
      )}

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
