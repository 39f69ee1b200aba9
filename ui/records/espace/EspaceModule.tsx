// The module workspace: the one screen through which users work on any module. The module
// definition decides its columns, fields, indicators and default sort; the shell gives the user,
// the role, the mode and, on a collaborator device, the main device's data and write handler.
import { useEffect, useLayoutEffect, useMemo, useRef, useState } from 'preact/hooks';
import type { DefinitionModule } from '../catalogue/types';
import { nomAffichageFiche } from '../champs/fiche';
import { permissionsDuRole } from '../../accounts/roles';
import type { StructureOrganisme } from '../../shell/structure';
import {
  cleBrouillon,
  ecrireBrouillon,
  lireBrouillon,
  supprimerBrouillon,
} from '../formulaire/brouillons';
import type { GestionnaireMutation } from '../formulaire/ecriture';
import { enregistrerFormulaire } from '../formulaire/enregistrement';
import { avecValeur, formulaireEdition, formulaireNouveau, type EtatFormulaire } from '../formulaire/etat';
import { VueFormulaire } from '../formulaire/VueFormulaire';
import { DialogueSaisie } from '../formulaire/DialogueSaisie';
import { fichesExternes, fichesLocales } from './chargement';
import { DialogueSuppression } from './DialogueSuppression';
import {
  filtrerFiches,
  FILTRE_TOUS,
  ligneCompte,
  texteValeur,
  triApresClic,
  trierFiches,
  valeursIndicateurs,
  type Fiche,
  type ReglagesListe,
} from './liste';
import { lireMemoire, memoriserListe, reglagesInitiaux } from './memoire';
import { MenuLigne } from './MenuLigne';
import { MESSAGE_SANS_DROIT_SUPPRESSION, supprimerEnregistrements } from './suppression';
import type { ActionsLigne } from './TableComplete';
import { useDispositionTelephone } from './telephone';
import { VueFiche } from './VueFiche';
import { VueListe, type Outil } from './VueListe';
import { actionWhatsApp, outilsListe } from './outils';
import './espace.css';

export type VueEspace = 'liste' | 'formulaire' | 'fiche';

/** The shell's cancelable back request, offered to the workspace first. */
export const EVENEMENT_RETOUR_MODULE = 'quorix-back-module';

export const MESSAGE_CREATION_REFUSEE = "Rôle Lecteur : la création d'enregistrements n'est pas autorisée.";
export const MESSAGE_MODIFICATION_REFUSEE = "Rôle Lecteur : la modification n'est pas autorisée.";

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
}

interface Donnees {
  /** Module id and mode the records belong to. */
  cle: string;
  fiches: Fiche[];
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

/** On the next frame, without animation, back to the remembered list position. */
function restaurerDefilement(moduleId: string): void {
  const haut = lireMemoire(moduleId)?.defilement ?? 0;
  requestAnimationFrame(() => window.scrollTo({ top: haut, behavior: 'instant' }));
}

export function EspaceModule(p: ProprietesEspaceModule) {
  const module = p.config;
  const formation = p.modeFormation === true;
  const droits = permissionsDuRole(p.role ?? 'proprietaire');
  const cle = cleOuverture(module, formation);

  const [vue, setVue] = useState<VueEspace>('liste');
  const [donnees, setDonnees] = useState<Donnees>({ cle: '', fiches: [] });
  const [enChargement, setEnChargement] = useState(true);
  const [reglages, setReglages] = useState<ReglagesListe>(() => reglagesInitiaux(module, lireMemoire(module.id)));
  const [selection, setSelection] = useState<ReadonlySet<string>>(() => new Set());
  const [ficheOuverte, setFicheOuverte] = useState<Fiche | null>(null);
  const [message, setMessage] = useState('');
  const [suppression, setSuppression] = useState<SuppressionEnAttente | null>(null);
  const [menuLigne, setMenuLigne] = useState<Fiche | null>(null);
  const [tiroir, setTiroir] = useState(false);
  const [formulaire, setFormulaireEtat] = useState<EtatFormulaire | null>(null);
  const telephone = useDispositionTelephone();

  // Latest props and state for handlers called from events and async continuations.
  const actuel = useRef({ p, vue, formulaire, suppression, tiroir, ficheOuverte, droits, cle });
  actuel.current = { p, vue, formulaire, suppression, tiroir, ficheOuverte, droits, cle };
  const refFormulaire = useRef<EtatFormulaire | null>(null);
  const jetonChargement = useRef(0);
  const enregistrementEnCours = useRef(false);
  const suppressionEnCours = useRef(false);
  const dernierDefilement = useRef(0);
  const defilementEnAttente = useRef<number | null>(null);

  const fiches = donnees.cle === cle ? donnees.fiches : [];
  const chargement = donnees.cle !== cle || enChargement;

  function setFormulaire(f: EtatFormulaire | null) {
    refFormulaire.current = f;
    setFormulaireEtat(f);
  }

  function contexteEcriture() {
    const { p: props } = actuel.current;
    return {
      utilisateur: props.utilisateur,
      modeFormation: props.modeFormation === true,
      onMutationExterne: props.onMutationExterne,
    };
  }

  /** Loads the current module's records; a storage error keeps the previous list. */
  async function charger(): Promise<void> {
    const { p: props, cle: cleCourante } = actuel.current;
    const modeFormation = props.modeFormation === true;
    const table = props.config.table;
    const numero = ++jetonChargement.current;
    if (props.tablesExternes !== undefined && !modeFormation) {
      const liste = fichesExternes(props.tablesExternes, table);
      setDonnees({ cle: cleCourante, fiches: liste });
      setEnChargement(false);
      // The sheet follows the record's new version when the new list has it.
      setFicheOuverte((f) => (f ? (liste.find((x) => x.id === f.id) ?? f) : f));
      return;
    }
    setEnChargement(true);
    try {
      const liste = await fichesLocales(table, modeFormation);
      if (numero === jetonChargement.current) setDonnees({ cle: cleCourante, fiches: liste });
    } catch {
      if (numero === jetonChargement.current) setDonnees((d) => (d.cle === cleCourante ? d : { cle: cleCourante, fiches: [] }));
    } finally {
      if (numero === jetonChargement.current) setEnChargement(false);
    }
  }

  // Opening a module, also when the training mode changes. A layout effect: its cleanup must
  // keep the list position of the module being left before the new content's scroll events.
  useLayoutEffect(() => {
    const memoire = lireMemoire(module.id);
    setVue('liste');
    setFormulaire(null);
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
  }, [cle]);

  // Once the reopened module's list is drawn, back to where it was left.
  useLayoutEffect(() => {
    const haut = defilementEnAttente.current;
    if (haut === null || donnees.cle !== cle || enChargement) return;
    defilementEnAttente.current = null;
    window.scrollTo({ top: haut, behavior: 'instant' });
  }, [donnees, enChargement]);

  // New external tables (collaborator refresh): reload.
  useEffect(() => {
    if (p.tablesExternes !== undefined && !formation) void charger();
  }, [p.tablesExternes]);

  // The list's scroll position, kept while the list is shown, so leaving the module remembers it.
  useEffect(() => {
    if (vue !== 'liste') return;
    const surDefilement = () => {
      dernierDefilement.current = defilementFenetre();
    };
    window.addEventListener('scroll', surDefilement, { passive: true });
    return () => window.removeEventListener('scroll', surDefilement);
  }, [vue]);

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
  useEffect(() => {
    p.onDirtyChange?.(dirty);
  }, [dirty]);
  const titre = titreVue(module, vue, formulaire?.idEdite != null);
  useEffect(() => {
    p.onVueChange?.(vue, titre);
  }, [vue, titre]);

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

  function ouvrirNouveau() {
    if (!actuel.current.droits.peutEcrire) {
      setMessage(MESSAGE_CREATION_REFUSEE);
      return;
    }
    memoriserDefilement();
    const brouillon = lireBrouillon(cleBrouillon(module.id, formation));
    setFormulaire(formulaireNouveau(module, brouillon));
    setMenuLigne(null);
    setTiroir(false);
    setVue('formulaire');
    window.scrollTo({ top: 0, behavior: 'instant' });
  }

  function ouvrirEdition(fiche: Fiche) {
    if (!actuel.current.droits.peutEcrire) {
      setMessage(MESSAGE_MODIFICATION_REFUSEE);
      return;
    }
    if (actuel.current.vue === 'liste') memoriserDefilement();
    setFormulaire(formulaireEdition(module, fiche));
    setMenuLigne(null);
    setVue('formulaire');
    window.scrollTo({ top: 0, behavior: 'instant' });
  }

  function changerValeur(cleChamp: string, valeur: unknown) {
    const f = refFormulaire.current;
    if (!f) return;
    const n = avecValeur(f, cleChamp, valeur);
    setFormulaire(n);
    if (n.idEdite === null) ecrireBrouillon(cleBrouillon(module.id, formation), n.valeurs);
  }

  /** Back to the list; a form with unsaved changes asks first unless forced. */
  function revenirListe(force = false) {
    const f = refFormulaire.current;
    if (!force && actuel.current.vue === 'formulaire' && f?.dirty) {
      setFormulaire({ ...f, dialogue: true });
      return;
    }
    setFormulaire(null);
    setVue('liste');
    restaurerDefilement(module.id);
  }

  async function enregistrer() {
    const f = refFormulaire.current;
    if (!f || enregistrementEnCours.current) return;
    enregistrementEnCours.current = true;
    const cleDepart = actuel.current.cle;
    try {
      const issue = await enregistrerFormulaire(module, f, actuel.current.droits.peutEcrire, contexteEcriture());
      // The module or mode changed while saving: that form is gone.
      if (actuel.current.cle !== cleDepart) return;
      const courant = refFormulaire.current ?? f;
      switch (issue.etat) {
        case 'refuse':
          setMessage(issue.message);
          return;
        case 'invalide':
          setFormulaire({ ...courant, erreurs: issue.erreurs, dialogue: false });
          return;
        case 'echec':
          setMessage(issue.message);
          if (issue.conflit) {
            // The conflict dialog takes over; the form closes without the guard.
            setFormulaire(null);
            setVue('liste');
            restaurerDefilement(module.id);
          } else {
            setFormulaire({ ...courant, erreurs: {}, dialogue: false });
          }
          return;
        case 'reussi':
          if (issue.creation) supprimerBrouillon(cleBrouillon(module.id, formation));
          setMessage(issue.message);
          setFormulaire(null);
          if (issue.fiche) setFicheOuverte(issue.fiche);
          await charger();
          actuel.current.p.onDonneesModifiees?.();
          setVue('liste');
          restaurerDefilement(module.id);
          return;
      }
    } finally {
      enregistrementEnCours.current = false;
    }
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

  // The shell's back request: close the first open layer, else leave the form or sheet.
  useEffect(() => {
    const surRetour = (e: Event) => {
      const etat = actuel.current;
      if (etat.formulaire?.dialogue) {
        setFormulaire({ ...etat.formulaire, dialogue: false });
      } else if (etat.tiroir) {
        setTiroir(false);
      } else if (etat.suppression) {
        setSuppression(null);
      } else if (etat.vue !== 'liste') {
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
  const refActions = useRef({ ouvrirFiche, ouvrirEdition });
  refActions.current = { ouvrirFiche, ouvrirEdition };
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

  return (
    <section class="quorix-espace" data-testid={'module-' + module.id} aria-label={module.nom}>
      {vue === 'liste' ? (
        <header class="quorix-espace-entete">
          <h2>{module.nom}</h2>
          <p class="quorix-espace-compte">{ligneCompte(visibles, droits.peutEcrire)}</p>
        </header>
      ) : (
        <div class="quorix-barre-vue" data-testid="barre-contextuelle-module">
          <button
            type="button"
            class="quorix-bouton-discret"
            data-testid="btn-retour-vue-module"
            onClick={() => revenirListe(false)}
          >
            Retour
          </button>
          <strong class="quorix-barre-vue-titre">
            {(vue === 'fiche' ? 'Fiche · ' : formulaire?.idEdite != null ? 'Modifier · ' : 'Nouveau · ') + module.objetCentral}
          </strong>
          <button
            type="button"
            class="quorix-bouton-discret"
            data-testid="btn-fermer-vue-module"
            onClick={() => revenirListe(false)}
          >
            {vue === 'fiche' ? 'Fermer' : 'Annuler'}
          </button>
          {!telephone && (
            <button type="button" class="quorix-bouton quorix-retour-liste" onClick={() => revenirListe(false)}>
              Retour à la liste
            </button>
          )}
        </div>
      )}

      {message !== '' && (
        <div class="quorix-message-module" role="status" data-testid="message-info-module">
          <span>{message}</span>
          <button type="button" class="quorix-bouton-discret" onClick={() => setMessage('')}>
            Fermer
          </button>
        </div>
      )}

      {vue === 'liste' && (
        <VueListe
          module={module}
          chargement={chargement}
          total={fiches.length}
          triees={triees}
          visibles={visibles}
          indicateurs={indicateurs}
          reglages={reglages}
          selection={selection}
          devise={p.devise}
          peutEcrire={droits.peutEcrire}
          peutSupprimer={droits.peutSupprimer}
          telephone={telephone}
          outils={outils}
          tiroirOuvert={tiroir}
          actions={actionsLigne}
          onRecherche={(recherche) => changerReglages({ recherche })}
          onFiltre={(filtre) => changerReglages({ filtre })}
          onEffacerFiltres={() => changerReglages({ recherche: '', filtre: FILTRE_TOUS })}
          onTri={(cleColonne) => changerReglages(triApresClic(reglages, cleColonne))}
          onToutSelectionner={toutSelectionner}
          onAjouter={ouvrirNouveau}
          onSupprimerSelection={() => demanderSuppression([...selection], `${selection.size} élément(s) sélectionné(s)`)}
          onBasculerTiroir={() => setTiroir((t) => !t)}
          onMenu={setMenuLigne}
        />
      )}

      {vue === 'formulaire' && formulaire && (
        <VueFormulaire
          module={module}
          etat={formulaire}
          devise={p.devise}
          modeFormation={formation}
          onEntrainer={p.onEntrainerFormulaire ? () => p.onEntrainerFormulaire?.(module.id) : undefined}
          onChanger={changerValeur}
          onEnregistrer={() => void enregistrer()}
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
          onModifier={() => ouvrirEdition(ficheOuverte)}
          onSupprimer={() =>
            demanderSuppression([texteValeur(ficheOuverte.id)], `cette fiche (${module.objetCentral})`)
          }
          onWhatsApp={() => whatsapp(ficheOuverte)}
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
          onModifier={ouvrirEdition}
          onSupprimer={(f) => demanderSuppression([texteValeur(f.id)], nomAffichageFiche(f))}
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
          onContinuer={() => refFormulaire.current && setFormulaire({ ...refFormulaire.current, dialogue: false })}
          onAbandonner={() => revenirListe(true)}
          onEnregistrer={() => void enregistrer()}
        />
      )}
    </section>
  );
}

