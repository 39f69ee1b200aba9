// The workspace's document state: remembered orientations of the module view, the table
// preferences and the alignment editor, the busy flag, and the actions behind every document
// button. The heavy part (building, PDF, print) is loaded on the first click.
import { useEffect, useMemo, useRef, useState } from 'preact/hooks';
import type { DefinitionModule } from '../../records/catalogue/types';
import type { EnvoiChangement } from '../../records/formulaire/changement';
import type { GenreCommercial } from '../devis/numerotation';
import { structureParDefaut, type StructureOrganisme } from '../../records/structure/structure';
import type { FicheDocument } from '../construction';
import { orientationPour, memoriserOrientation } from '../orientations';
import {
  avecCellule,
  avecColonne,
  avecDensite,
  enregistrerPreferencesTableau,
  LIGNE_EN_TETE,
  lirePreferencesTableau,
  nombrePersonnalisations,
  reinitialiserPreferencesTableau,
  resoudreAlignement,
  type PreferencesTableau,
} from '../preferences-tableau';
import type { Orientation, TripletAlignement } from '../types';
import { documentAffiche, fermerDocument, statutVisualiseur } from '../visualiseur/etat';

export type Portee = 'cellule' | 'colonne';
export interface CibleAlignement {
  /** Record id, or "__header__". */
  ligne: string;
  cle: string;
}

interface DemandeApercu {
  type: 'fiche' | 'liste';
  fiches: readonly FicheDocument[];
  titre: string;
}

export interface ParametresDocumentsEspace {
  module: DefinitionModule;
  /** Changes when the module or the mode is opened again. */
  cle: string;
  structure?: StructureOrganisme;
  devise?: string;
  onMessage(message: string): void;
  /** The WhatsApp summary of one record (the viewer's share on a one-record document). */
  onWhatsApp?(fiche: FicheDocument): void;
  /** Ids of the module's records, so settings of deleted rows are dropped on save. */
  idsExistants(): ReadonlySet<string>;
  // What issuing a campaign's quote or invoice needs (see the workspace's extension context).
  utilisateur?: string;
  peutEcrire?: boolean;
  modeFormation?: boolean;
  onMutationExterne?: EnvoiChangement;
  lireTable?(table: string): Promise<readonly unknown[]>;
  apresEcriture?(fiche: Readonly<Record<string, unknown>> | undefined): Promise<void>;
}

const chargerOperations = () => import('./operations');
const chargerCommerciales = () => import('../devis/operations');

export function useDocumentsEspace(p: ParametresDocumentsEspace) {
  const [orientationListe, setOrientationListe] = useState<Orientation>(() => orientationPour('liste'));
  const [orientationFiche, setOrientationFiche] = useState<Orientation>(() => orientationPour('fiche'));
  const [listeModifiee, setListeModifiee] = useState(false);
  const [preferences, setPreferences] = useState<PreferencesTableau>(() => lirePreferencesTableau(p.module.id));
  const [editeurActif, setEditeurActif] = useState(false);
  const [cible, setCible] = useState<CibleAlignement | null>(null);
  const [portee, setPortee] = useState<Portee>('cellule');
  const [occupe, setOccupe] = useState(false);
  const actuel = useRef(p);
  actuel.current = p;
  const apercu = useRef<DemandeApercu | null>(null);

  // Opening a module: remembered orientations and preferences, editor off, viewer closed.
  useEffect(() => {
    setOrientationListe(orientationPour('liste'));
    setOrientationFiche(orientationPour('fiche'));
    setListeModifiee(false);
    setPreferences(lirePreferencesTableau(p.module.id));
    setEditeurActif(false);
    setCible(null);
    setPortee('cellule');
    apercu.current = null;
    if (documentAffiche.peek()) fermerDocument();
  }, [p.cle]);

  const structure = () => actuel.current.structure ?? { ...structureParDefaut(), devise: actuel.current.devise ?? 'FCFA' };
  const contexte = () => ({ module: actuel.current.module, structure: structure(), preferences: lirePreferencesTableau(actuel.current.module.id) });

  function message(texte: string) {
    actuel.current.onMessage(texte);
    if (documentAffiche.peek()) statutVisualiseur.value = texte;
  }

  /** Busy from the click to the answer; one document at a time. */
  async function lancer(action: (ops: Awaited<ReturnType<typeof chargerOperations>>) => Promise<string | void>) {
    if (occupeRef.current) return;
    occupeRef.current = true;
    setOccupe(true);
    try {
      const ops = await chargerOperations();
      const r = await action(ops);
      if (typeof r === 'string') message(r);
    } catch (e) {
      message('Erreur export PDF : ' + (e instanceof Error ? e.message : String(e)));
    } finally {
      occupeRef.current = false;
      setOccupe(false);
    }
  }
  const occupeRef = useRef(false);

  function montrer(d: DemandeApercu, orientation: Orientation) {
    apercu.current = d;
    void lancer(async (ops) => {
      const c = contexte();
      const def = ops.definition(c, d.fiches, d.titre, orientation, d.type);
      const seule = d.fiches.length === 1 ? d.fiches[0] : undefined;
      const whatsapp = actuel.current.onWhatsApp;
      ops.ouvrirVisualiseur({
        def,
        moduleId: c.module.id,
        onMessage: message,
        onChangerOrientation: (o) => changerOrientation(d.type, o),
        onPartager: seule && whatsapp ? () => whatsapp(seule) : undefined,
      });
    });
  }

  function changerOrientation(type: 'liste' | 'fiche', o: Orientation) {
    memoriserOrientation(type, o);
    if (type === 'liste') {
      setOrientationListe(o);
      setListeModifiee(true);
    } else {
      setOrientationFiche(o);
    }
    const d = apercu.current;
    if (d && d.type === type && documentAffiche.peek()) montrer(d, o);
  }

  const objet = () => actuel.current.module.objetCentral;
  const actions = {
    exporterFiche: (f: FicheDocument) =>
      lancer((ops) => ops.exporter(ops.definition(contexte(), [f], objet(), orientationPour('fiche'), 'fiche'), actuel.current.module.id)),
    imprimerFiche: (f: FicheDocument) =>
      lancer((ops) => ops.imprimer(ops.definition(contexte(), [f], objet(), orientationPour('fiche'), 'fiche'))),
    apercuFiche: (f: FicheDocument) => montrer({ type: 'fiche', fiches: [f], titre: objet() }, orientationPour('fiche')),
    exporterSelection: (fiches: readonly FicheDocument[]) =>
      lancer((ops) =>
        ops.exporter(
          ops.definition(contexte(), fiches, actuel.current.module.nom + ' — Sélection', orientationPour('liste'), 'liste'),
          actuel.current.module.id,
        ),
      ),
    apercuListe: (fiches: readonly FicheDocument[]) =>
      montrer({ type: 'liste', fiches, titre: 'État — ' + actuel.current.module.nom }, orientationPour('liste')),
    ficheVierge: () => lancer((ops) => ops.ficheVierge(contexte(), listeModifiee ? orientationListe : orientationPour('vierge'))),
    /** A campaign's quote or invoice: numbered on first issue, saved as its file or shown in the viewer. */
    documentCommercial: (genre: GenreCommercial, f: FicheDocument, vers: 'pdf' | 'apercu') =>
      lancer(async () => {
        const ops = await chargerCommerciales();
        const c = actuel.current;
        const emission = {
          genre,
          fiche: f,
          structure: structure(),
          utilisateur: c.utilisateur ?? '',
          peutEcrire: c.peutEcrire === true,
          modeFormation: c.modeFormation === true,
          onMutationExterne: c.onMutationExterne,
          lireTable: c.lireTable ?? (() => Promise.resolve([])),
          apresEcriture: (fiche: Readonly<Record<string, unknown>> | undefined) => c.apresEcriture?.(fiche) ?? Promise.resolve(),
        };
        return vers === 'pdf' ? ops.emettrePdf(emission) : ops.apercuCommercial(emission, message);
      }),
  };

  // Table preferences: every change is stored at once; rows that no longer exist are dropped.
  function enregistrer(n: PreferencesTableau) {
    setPreferences(enregistrerPreferencesTableau(actuel.current.module.id, n, actuel.current.idsExistants()));
  }
  const alignement = {
    actif: editeurActif,
    cible,
    portee,
    nombre: nombrePersonnalisations(preferences),
    basculer(premiere?: CibleAlignement) {
      const actif = !editeurActif;
      setEditeurActif(actif);
      if (actif && !cible && premiere) {
        setCible(premiere);
        setPortee('cellule');
      }
    },
    choisir(c: CibleAlignement, activer: boolean) {
      setCible(c);
      setPortee(c.ligne === LIGNE_EN_TETE ? 'colonne' : 'cellule');
      if (activer) setEditeurActif(true);
    },
    setPortee,
    appliquer(membres: TripletAlignement) {
      if (!cible) {
        if (membres.pad) enregistrer(avecDensite(preferences, membres.pad));
        return;
      }
      enregistrer(
        portee === 'colonne' ? avecColonne(preferences, cible.cle, membres) : avecCellule(preferences, cible.ligne, cible.cle, membres),
      );
    },
    reinitialiser() {
      setPreferences(reinitialiserPreferencesTableau(actuel.current.module.id));
    },
    resolu(type: string) {
      return cible ? resoudreAlignement(preferences, cible.ligne, cible.cle, type) : { h: 'left', v: 'middle', pad: preferences.densiteGlobale };
    },
  };

  /** The on-screen table's class suffix of one cell: horizontal, vertical and padding. */
  const resoudreCellule = useMemo(() => {
    const cache = new Map<string, string>();
    return (ligne: string, cle: string, type: string): string => {
      const k = ligne + '\u0000' + cle;
      let r = cache.get(k);
      if (r === undefined) {
        const t = resoudreAlignement(preferences, ligne, cle, type);
        r = `${t.h} quorix-v-${t.v} quorix-pad-${t.pad}`;
        cache.set(k, r);
      }
      return r;
    };
  }, [preferences]);

  return {
    orientationListe,
    orientationFiche,
    changerOrientation,
    occupe,
    actions,
    preferences,
    alignement,
    resoudreCellule,
  };
}

export type DocumentsEspace = ReturnType<typeof useDocumentsEspace>;
