// The module workspace: the one screen through which users work on any module. The module
// definition decides its columns, fields, indicators and default sort; the shell gives the user,
// the role, the mode and, on a collaborator device, the main device's data and write handler.
import { useEffect, useLayoutEffect, useMemo, useRef, useState } from 'preact/hooks';
import type { DefinitionModule } from '../catalogue/types';
import { nomAffichageFiche } from '../champs/fiche';
import { permissionsDuRole } from '../../accounts/roles';
import type { StructureOrganisme } from '../structure/structure';
import type { GestionnaireMutation } from '../formulaire/ecriture';
import { VueFormulaire } from '../formulaire/VueFormulaire';
import { DialogueSaisie } from '../formulaire/DialogueSaisie';
import { BarreMessage, BarreVue, EnteteListe } from './BarresEspace';
import { DialogueSuppression } from './DialogueSuppression';
import {
  filtrerFiches,
  FILTRE_TOUS,
  texteValeur,
  triApresClic,
  trierFiches,
  valeursIndicateurs,
  type Fiche,
  type ReglagesListe,
} from './liste';
import { lireMemoire, memoriserListe, reglagesInitiaux } from './memoire';
import { demanderAncre } from './memoire-fenetre';
import { MenuLigne } from './MenuLigne';
import { MESSAGE_SANS_DROIT_SUPPRESSION, supprimerEnregistrements } from './suppression';
import type { ActionsLigne } from './TableComplete';
import { useDispositionTelephone } from './telephone';
import { useFichesModule } from './useFichesModule';
import { useFormulaireEspace } from './useFormulaireEspace';
import { VueFiche } from './VueFiche';
import { VueListe, type Outil } from './VueListe';
import { actionWhatsApp, outilsListe } from './outils';
import { useDocumentsEspace } from '../../documents/espace/useDocumentsEspace';
import {
  ActionsFicheDocuments,
  ActionsMenuDocuments,
  BarreAlignement,
  BoutonExporterSelection,
  OutilsDocuments,
} from '../../documents/vues-differees';
import { ZoneAlignement } from '../../documents/espace/ZoneAlignement';
import { EVENEMENT_RETOUR_MODULE, type VueEspace } from './vue';
import './espace.css';

export { MESSAGE_CREATION_REFUSEE, MESSAGE_MODIFICATION_REFUSEE } from './useFormulaireEspace';

export interface ProprietesEspaceModule {
  config: DefinitionModule;
  utilisateur: string;
  /** `proprietaire` when not given; any unknown value may only read. */
  role?: string;
  devise?: string;
  structure?: StructureOrganisme;
  modeFormation?: boolean;
  /** Collaborator device: the main device's snapshot lists by table name. */
  tablesExternes?: Readonly<Record<string, unknown>>;
  /** Collaborator device: sends one mutation to the main device. */
  onMutationExterne?: GestionnaireMutation;
  onDonneesModifiees?: () => void;
  onDirtyChange?: (dirty: boolean) => void;
  onVueChange?: (vue: VueEspace, titre: string) => void;
  onEntrainerFormulaire?: (moduleId: string) => void;
  /**
   * The shell's latest request, acted on once per new number: "ouvrir" resets the workspace as
   * when a module opens (also the module already open), "liste" leaves the form or sheet.
   */
  demande?: { numero: number; type: 'ouvrir' | 'liste' };
  /** Moves when records changed outside the workspace: the list reloads. */
  revisionDonnees?: number;
}

interface SuppressionEnAttente {
  ids: string[];
  nom: string;
}

const cleOuverture = (module: DefinitionModule, formation: boolean) => `${module.id}|${formation ? 'form' : 'op'}`;

export function titreVue(module: DefinitionModule, vue: VueEspace, edition: boolean): string {
  if (vue === 'formulaire') return (edition ? 'Modifier — ' : 'Nouveau — ') + module.objetCentral;
  if (vue === 'fiche') return 'Fiche — ' + module.objetCentral;
  return module.nom;
}

function defilementFenetre(): number {
  return typeof window === 'undefined' ? 0 : window.scrollY;
}


export function EspaceModule(p: ProprietesEspaceModule) {
  const module = p.config;
  const formation = p.modeFormation === true;
  const droits = permissionsDuRole(p.role ?? 'proprietaire');
  const cle = cleOuverture(module, formation);
  // Number of the shell's latest "ouvrir" request: a new one resets like a new module.
  const derniereOuverture = useRef(0);
  if (p.demande?.type === 'ouvrir') derniereOuverture.current = p.demande.numero;
  const ouverture = derniereOuverture.current;

  const [vue, setVue] = useState<VueEspace>('liste');
  const [reglages, setReglages] = useState<ReglagesListe>(() => reglagesInitiaux(module, lireMemoire(module.id)));
  const [selection, setSelection] = useState<ReadonlySet<string>>(() => new Set());
  const [ficheOuverte, setFicheOuverte] = useState<Fiche | null>(null);
  const [message, setMessage] = useState('');
  const [suppression, setSuppression] = useState<SuppressionEnAttente | null>(null);
  const [menuLigne, setMenuLigne] = useState<Fiche | null>(null);
  const [tiroir, setTiroir] = useState(false);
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
    peutEcrire: () => actuel.current.droits.peutEcrire,
    contexte: contexteEcriture,
    message: setMessage,
    avantOuverture: () => {
      if (actuel.current.vue === 'liste') memoriserDefilement();
      setMenuLigne(null);
      setTiroir(false);
    },
    montrer: () => {
      setVue('formulaire');
      window.scrollTo({ top: 0, behavior: 'instant' });
    },
    retourListe: () => {
      setVue('liste');
      restaurerDefilement(actuel.current.p.config.id);
    },
    apresEnregistrement: async (fiche) => {
      if (fiche) setFicheOuverte(fiche);
      await charger();
      actuel.current.p.onDonneesModifiees?.();
    },
  });
  const formulaire = form.formulaire;

  // Latest props and state for handlers called from events and async continuations.
  const actuel = useRef({ p, vue, formulaire, suppression, tiroir, menuLigne, ficheOuverte, droits, cle, chargement: true });
  const suppressionEnCours = useRef(false);
  const dernierDefilement = useRef(0);
  const defilementEnAttente = useRef<number | null>(null);

  const { fiches, chargement, donnees, charger } = useFichesModule(
    cle,
    () => {
      const { p: props, cle: cleCourante } = actuel.current;
      return {
        cle: cleCourante,
        table: props.config.table,
        modeFormation: props.modeFormation === true,
        tablesExternes: props.tablesExternes,
      };
    },
    // The sheet follows its record's new version when the new list has it.
    (liste) => setFicheOuverte((f) => (f ? (liste.find((x) => x.id === f.id) ?? f) : f)),
  );
  actuel.current = { p, vue, formulaire, suppression, tiroir, menuLigne, ficheOuverte, droits, cle, chargement };

  function contexteEcriture() {
    const { p: props } = actuel.current;
    return {
      utilisateur: props.utilisateur,
      modeFormation: props.modeFormation === true,
      onMutationExterne: props.onMutationExterne,
    };
  }

  // Opening a module, also when the training mode changes. A layout effect: its cleanup must
  // keep the list position of the module being left before the new content's scroll events.
  useLayoutEffect(() => {
    const memoire = lireMemoire(module.id);
    setVue('liste');
    form.oublier();
    setFicheOuverte(null);
    setSelection(new Set());
    setMessage('');
    setSuppression(null);
    setMenuLigne(null);
    setTiroir(false);
    setReglages(reglagesInitiaux(module, memoire));
    dernierDefilement.current = memoire?.defilement ?? 0;
    defilementEnAttente.current = memoire && memoire.defilement > 0 ? memoire.defilement : null;
    void charger();
    return () => {
      memoriserListe(module.id, { defilement: dernierDefilement.current });
    };
  }, [cle, ouverture]);

  // Once the reopened module's list is drawn, back to where it was left.
  useLayoutEffect(() => {
    const haut = defilementEnAttente.current;
    if (haut === null || chargement) return;
    defilementEnAttente.current = null;
    dernierDefilement.current = haut;
    window.scrollTo({ top: haut, behavior: 'instant' });
  }, [donnees, chargement]);

  // The shell's "liste" request: leave the form (through its guard) or the sheet.
  const demandeTraitee = useRef(p.demande?.numero ?? 0);
  useEffect(() => {
    const d = p.demande;
    if (!d || d.numero === demandeTraitee.current) return;
    demandeTraitee.current = d.numero;
    if (d.type === 'liste' && actuel.current.vue !== 'liste') revenirListeRef.current(false);
  }, [p.demande?.numero]);

  // Records changed elsewhere (sync cycle, import, restore, samples): reload; the latest load wins.
  const revisionVue = useRef(p.revisionDonnees);
  useEffect(() => {
    if (p.revisionDonnees === revisionVue.current) return;
    revisionVue.current = p.revisionDonnees;
    void charger();
  }, [p.revisionDonnees]);

  // New external tables (collaborator refresh): reload.
  useEffect(() => {
    if (p.tablesExternes !== undefined && !formation) void charger();
  }, [p.tablesExternes]);

  // The list's scroll position, kept while a loaded list is shown, so leaving the module
  // remembers it. Scroll events arrive a frame late: the view is checked when they arrive.
  useEffect(() => {
    const surDefilement = () => {
      const etat = actuel.current;
      if (etat.vue === 'liste' && !etat.chargement) dernierDefilement.current = defilementFenetre();
    };
    window.addEventListener('scroll', surDefilement, { passive: true });
    return () => window.removeEventListener('scroll', surDefilement);
  }, []);

  const triees = useMemo(
    () => trierFiches(module, fiches, reglages.colonneTri, reglages.sensTri),
    [module, fiches, reglages.colonneTri, reglages.sensTri],
  );
  const visibles = useMemo(
    () => filtrerFiches(module, triees, reglages.recherche, reglages.filtre),
    [module, triees, reglages.recherche, reglages.filtre],
  );
  const indicateurs = useMemo(() => valeursIndicateurs(module, visibles, p.devise), [module, visibles, p.devise]);

  // Reports to the shell.
  const dirty = vue === 'formulaire' && formulaire?.dirty === true;
  // Reported again after every reset, so the shell never keeps an older idea of the view.
  useEffect(() => {
    p.onDirtyChange?.(dirty);
  }, [dirty, ouverture]);
  const titre = titreVue(module, vue, formulaire?.idEdite != null);
  useEffect(() => {
    p.onVueChange?.(vue, titre);
  }, [vue, titre, ouverture]);

  function changerReglages(partiel: Partial<ReglagesListe>) {
    setReglages((r) => {
      const n = { ...r, ...partiel };
      memoriserListe(module.id, {
        recherche: n.recherche,
        filtre: n.filtre,
        colonneTri: n.colonneTri,
        sensTri: n.sensTri,
      });
      return n;
    });
  }

  /** On the next frame, without animation, back to the remembered list position. */
  function restaurerDefilement(moduleId: string): void {
    const haut = lireMemoire(moduleId)?.defilement ?? 0;
    dernierDefilement.current = haut;
    requestAnimationFrame(() => window.scrollTo({ top: haut, behavior: 'instant' }));
  }

  function memoriserDefilement() {
    dernierDefilement.current = defilementFenetre();
    memoriserListe(module.id, { defilement: dernierDefilement.current });
  }

  function ouvrirFiche(fiche: Fiche) {
    memoriserDefilement();
    setMenuLigne(null);
    setFicheOuverte(fiche);
    setVue('fiche');
    window.scrollTo({ top: 0, behavior: 'instant' });
  }


  /** Back to the list; a form with unsaved changes asks first unless forced. */
  function revenirListe(force = false) {
    if (actuel.current.vue === 'formulaire' && !form.peutFermer(force)) return;
    form.oublier();
    setVue('liste');
    restaurerDefilement(module.id);
  }

  function demanderSuppression(ids: string[], nom: string) {
    if (!actuel.current.droits.peutSupprimer) {
      setMessage(MESSAGE_SANS_DROIT_SUPPRESSION);
      return;
    }
    setMenuLigne(null);
    setSuppression({ ids, nom });
  }

  async function confirmerSuppression() {
    const s = actuel.current.suppression;
    if (!s || suppressionEnCours.current) return;
    if (!actuel.current.droits.peutSupprimer) {
      setSuppression(null);
      setMessage(MESSAGE_SANS_DROIT_SUPPRESSION);
      return;
    }
    suppressionEnCours.current = true;
    try {
      const r = await supprimerEnregistrements(module.table, s.ids, contexteEcriture());
      setSuppression(null);
      setMessage(r.message);
      if (!r.ok) return;
      const supprimes = new Set(s.ids);
      setSelection((sel) => new Set([...sel].filter((id) => !supprimes.has(id))));
      const ouverte = actuel.current.ficheOuverte;
      if (ouverte && supprimes.has(texteValeur(ouverte.id))) {
        setFicheOuverte(null);
        if (actuel.current.vue === 'fiche') {
          setVue('liste');
          restaurerDefilement(module.id);
        }
      }
      await charger();
      actuel.current.p.onDonneesModifiees?.();
    } finally {
      suppressionEnCours.current = false;
    }
  }

  // The shell's back request: close the first open layer, else leave the form or sheet. The
  // request that Escape raises (detail `couchesSeulement`) only closes a layer.
  useEffect(() => {
    const surRetour = (e: Event) => {
      const etat = actuel.current;
      const couchesSeulement = (e as CustomEvent<{ couchesSeulement?: boolean } | null>).detail?.couchesSeulement === true;
      if (etat.formulaire?.dialogue) {
        form.fermerDialogue();
      } else if (etat.tiroir) {
        setTiroir(false);
      } else if (etat.suppression) {
        setSuppression(null);
      } else if (etat.menuLigne) {
        setMenuLigne(null);
      } else if (!couchesSeulement && etat.vue !== 'liste') {
        revenirListeRef.current(false);
      } else {
        return;
      }
      e.preventDefault();
    };
    window.addEventListener(EVENEMENT_RETOUR_MODULE, surRetour);
    return () => window.removeEventListener(EVENEMENT_RETOUR_MODULE, surRetour);
  }, []);
  const revenirListeRef = useRef(revenirListe);
  revenirListeRef.current = revenirListe;

  // Row handlers stay the same object for the workspace's life, so unchanged rows never redraw.
  const refActions = useRef({ ouvrirFiche, ouvrirEdition: form.ouvrirEdition });
  refActions.current = { ouvrirFiche, ouvrirEdition: form.ouvrirEdition };
  const actionsLigne = useMemo<ActionsLigne>(
    () => ({
      basculer: (id) =>
        setSelection((sel) => {
          const n = new Set(sel);
          if (n.has(id)) n.delete(id);
          else n.add(id);
          return n;
        }),
      ouvrir: (fiche) => refActions.current.ouvrirFiche(fiche),
      modifier: (fiche) => refActions.current.ouvrirEdition(fiche),
    }),
    [],
  );

  function toutSelectionner() {
    const ids = visibles.map((f) => texteValeur(f.id));
    const toutes = ids.length > 0 && ids.every((id) => selection.has(id));
    setSelection(toutes ? new Set() : new Set([...selection, ...ids]));
  }

  const outils: Outil[] = outilsListe({
    module,
    visibles,
    peutEcrire: droits.peutEcrire,
    utilisateur: p.utilisateur,
    modeFormation: formation,
    onMutationExterne: p.onMutationExterne,
    onMessage: setMessage,
    onImporte: async () => {
      await charger();
      actuel.current.p.onDonneesModifiees?.();
    },
    fermerTiroir: () => setTiroir(false),
  });
  const whatsapp = actionWhatsApp(module, p.structure, p.devise, setMessage);
  const docs = useDocumentsEspace({
    module,
    cle,
    structure: p.structure,
    devise: p.devise,
    onMessage: setMessage,
    onWhatsApp: (f) => whatsapp(f as Fiche),
    idsExistants: () => new Set(fiches.map((f) => texteValeur(f.id))),
  });
  const premiereColonne = module.colonnes[0];
  const premiereCible = visibles[0] && premiereColonne ? { ligne: texteValeur(visibles[0].id), cle: premiereColonne } : undefined;
  const rangVisible = (id: string) => visibles.findIndex((f) => texteValeur(f.id) === id);

  return (
    <section class="quorix-espace" data-testid={'module-' + module.id} aria-label={module.nom}>
      {vue === 'liste' ? (
        <EnteteListe module={module} visibles={visibles} peutEcrire={droits.peutEcrire} />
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

      {vue === 'liste' && (
        <ZoneAlignement module={module} docs={docs}>
        <VueListe
          module={module}
          chargement={chargement}
          total={fiches.length}
          visibles={visibles}
          indicateurs={indicateurs}
          reglages={reglages}
          selection={selection}
          devise={p.devise}
          peutEcrire={droits.peutEcrire}
          peutSupprimer={droits.peutSupprimer}
          telephone={telephone && !docs.alignement.actif}
          outils={outils}
          tiroirOuvert={tiroir}
          actions={actionsLigne}
          onRecherche={(recherche) => changerReglages({ recherche })}
          onFiltre={(filtre) => changerReglages({ filtre })}
          onEffacerFiltres={() => changerReglages({ recherche: '', filtre: FILTRE_TOUS })}
          onTri={(cleColonne) => changerReglages(triApresClic(reglages, cleColonne))}
          onToutSelectionner={toutSelectionner}
          onAjouter={form.ouvrirNouveau}
          onSupprimerSelection={() => demanderSuppression([...selection], `${selection.size} élément(s) sélectionné(s)`)}
          onBasculerTiroir={() => setTiroir((t) => !t)}
          onMenu={setMenuLigne}
          resoudreAlignement={docs.resoudreCellule}
          complementOutils={
            <OutilsDocuments moduleId={module.id} docs={docs} visibles={visibles} premiereCible={premiereCible} apresChoix={() => setTiroir(false)} />
          }
          actionsSelection={
            <BoutonExporterSelection moduleId={module.id} docs={docs} selection={triees.filter((f) => selection.has(texteValeur(f.id)))} />
          }
          avantTable={docs.alignement.actif && <BarreAlignement module={module} docs={docs} rang={rangVisible} />}
        />
        </ZoneAlignement>
      )}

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
          peutEcrire={droits.peutEcrire}
          peutSupprimer={droits.peutSupprimer}
          onModifier={() => form.ouvrirEdition(ficheOuverte)}
          onSupprimer={() =>
            demanderSuppression([texteValeur(ficheOuverte.id)], `cette fiche (${module.objetCentral})`)
          }
          onWhatsApp={() => whatsapp(ficheOuverte)}
          actionsDocuments={<ActionsFicheDocuments moduleId={module.id} docs={docs} fiche={ficheOuverte} telephone={telephone} />}
        />
      )}

      {menuLigne && (
        <MenuLigne
          moduleId={module.id}
          fiche={menuLigne}
          peutEcrire={droits.peutEcrire}
          peutSupprimer={droits.peutSupprimer}
          onFermer={() => setMenuLigne(null)}
          onOuvrir={ouvrirFiche}
          onModifier={form.ouvrirEdition}
          onSupprimer={(f) => demanderSuppression([texteValeur(f.id)], nomAffichageFiche(f))}
          actionsDocuments={<ActionsMenuDocuments docs={docs} fiche={menuLigne} fermer={() => setMenuLigne(null)} />}
        />
      )}

      {suppression && (
        <DialogueSuppression
          nom={suppression.nom}
          onAnnuler={() => setSuppression(null)}
          onConfirmer={() => void confirmerSuppression()}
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

