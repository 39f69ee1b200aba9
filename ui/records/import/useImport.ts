// The import's flow for a workspace: a chosen file is opened and previewed (nothing written),
// the user adjusts sheet, header row, columns and what to do with records already there, then
// confirms or cancels. Holds the preview's state; the rules are in apercu.ts, the reading in
// fichier.ts and the write in ecriture.ts.
import { useRef, useState } from 'preact/hooks';
import type { DefinitionModule } from '../catalogue/types';
import type { ContexteEcriture } from '../formulaire/ecriture';
import {
  construireApercu,
  indexerExistantes,
  planifierImport,
  type Apercu,
  type ChoixExistantes,
  type FicheExistante,
  type LignesSource,
  type ReglagesApercu,
  titresDesPremieresLignes,
} from './apercu';
import { ecrireImport } from './ecriture';
import { ouvrirFichierImport, RefusImport, type SourceImport } from './fichier';
import { LIGNES_IMPORT_MAX } from './limites';
import { MESSAGE_ILLISIBLE, MESSAGE_IMPORT_REFUSE, MESSAGE_TROP_DE_LIGNES, MESSAGE_VIDE, texteAucunTitre } from './textes';

export interface EtatApercuImport {
  nomFichier: string;
  source: SourceImport;
  feuille: number;
  reglages: ReglagesApercu;
  /** Null when the chosen sheet names no field in its first rows (`probleme` says so). */
  apercu: Apercu | null;
  /** Why the chosen sheet gives nothing to write. */
  probleme?: string;
  /** The titles of the sheet's first rows, for the header choice. */
  titresLignes?: string[][];
  choix: ChoixExistantes;
  /** Reading a sheet or writing: the dialog waits. */
  occupe: boolean;
}

export interface PortsImport {
  module(): DefinitionModule;
  peutEcrire(): boolean;
  contexte(): ContexteEcriture;
  /** The records already there (same mode), for the "déjà présentes" check. */
  existantes(): Promise<readonly Record<string, unknown>[]>;
  message(texte: string): void;
  /** After an import that wrote records: reload and notify. */
  apresImport(): Promise<void>;
}

export function useImport(ports: PortsImport) {
  const [etat, setEtat] = useState<EtatApercuImport | null>(null);
  const courant = useRef<EtatApercuImport | null>(null);
  const lignes = useRef<LignesSource | null>(null);
  const existantes = useRef<ReadonlyMap<string, FicheExistante>>(new Map());
  const jeton = useRef(0);

  const mettre = (e: EtatApercuImport | null) => {
    courant.current = e;
    setEtat(e);
  };

  function calculer(sans: Omit<EtatApercuImport, 'apercu' | 'probleme' | 'titresLignes'>, source: LignesSource): EtatApercuImport {
    const module = ports.module();
    const base = { ...sans, titresLignes: titresDesPremieresLignes(source.lignes) };
    if (source.lignes.length === 0) return { ...base, apercu: null, probleme: MESSAGE_VIDE };
    const apercu = construireApercu(module, source, existantes.current, base.reglages);
    if (!apercu) return { ...base, apercu: null, probleme: MESSAGE_VIDE };
    if (apercu.aucunTitreReconnu && !base.reglages.associations?.some((c) => c !== null)) {
      return { ...base, apercu, probleme: texteAucunTitre(module.champs.filter((c) => c.type !== 'calcule').map((c) => c.libelle)) };
    }
    if (apercu.lignes.length > LIGNES_IMPORT_MAX) return { ...base, apercu: null, probleme: MESSAGE_TROP_DE_LIGNES };
    if (apercu.lignes.length === 0) return { ...base, apercu, probleme: MESSAGE_VIDE };
    return { ...base, apercu };
  }

  async function lireFeuille(source: SourceImport, nomFichier: string, feuille: number, choix: ChoixExistantes, numero: number) {
    mettre({ nomFichier, source, feuille, reglages: {}, apercu: courant.current?.apercu ?? null, choix, occupe: true });
    try {
      const lues = await source.lire(feuille);
      if (numero !== jeton.current) return;
      lignes.current = lues;
      mettre(calculer({ nomFichier, source, feuille, reglages: {}, choix, occupe: false }, lues));
    } catch (e) {
      if (numero !== jeton.current) return;
      lignes.current = null;
      mettre({ nomFichier, source, feuille, reglages: {}, apercu: null, probleme: e instanceof RefusImport ? e.message : MESSAGE_ILLISIBLE, choix, occupe: false });
    }
  }

  /** A file chosen: opened and previewed; a refused file is only a message. */
  async function ouvrir(fichier: File): Promise<void> {
    if (!ports.peutEcrire()) {
      ports.message(MESSAGE_IMPORT_REFUSE);
      return;
    }
    const numero = ++jeton.current;
    let source: SourceImport;
    try {
      [source, existantes.current] = await Promise.all([
        ouvrirFichierImport(fichier, fichier.name),
        ports.existantes().then((f) => indexerExistantes(ports.module(), f)),
      ]);
    } catch (e) {
      if (numero === jeton.current) ports.message(e instanceof RefusImport ? e.message : MESSAGE_ILLISIBLE);
      return;
    }
    if (numero !== jeton.current) return;
    await lireFeuille(source, fichier.name, source.feuilleParDefaut, 'laisser', numero);
  }

  function regler(reglages: ReglagesApercu) {
    const e = courant.current;
    if (!e || !lignes.current || e.occupe) return;
    mettre(calculer({ ...e, reglages }, lignes.current));
  }

  return {
    etat,
    ouvrir,
    choisirFeuille(index: number) {
      const e = courant.current;
      if (!e || e.occupe || index === e.feuille) return;
      void lireFeuille(e.source, e.nomFichier, index, e.choix, ++jeton.current);
    },
    choisirEntete(ligneEntete: number) {
      regler({ ligneEntete });
    },
    associer(colonne: number, cle: string | null) {
      const e = courant.current;
      if (!e?.apercu) return;
      const associations = e.apercu.colonnes.map((c) => (c.index === colonne ? cle : c.cle === cle && cle !== null ? null : c.cle));
      regler({ ligneEntete: e.apercu.ligneEntete, associations });
    },
    choisirExistantes(choix: ChoixExistantes) {
      const e = courant.current;
      if (e && !e.occupe) mettre({ ...e, choix });
    },
    annuler() {
      jeton.current++;
      lignes.current = null;
      mettre(null);
    },
    /** Writes the good rows (and updates or leaves the records already there, as chosen). */
    async confirmer(): Promise<void> {
      const e = courant.current;
      if (!e?.apercu || e.occupe) return;
      const module = ports.module();
      const plan = planifierImport(module, e.apercu, e.choix);
      if (plan.fiches.length === 0) return;
      mettre({ ...e, occupe: true });
      const r = await ecrireImport(module, plan, ports.contexte());
      lignes.current = null;
      mettre(null);
      ports.message(r.message);
      if (r.ecrites > 0) await ports.apresImport();
    },
  };
}

export type ImportEspace = ReturnType<typeof useImport>;
