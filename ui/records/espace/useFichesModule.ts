// The records the workspace shows, with their loading state. A load answers for the module and
// mode it was started for; a later load wins over an earlier one still running. A module's first
// load may show its kept first screenful (premier-ecran.ts) while the whole store is read.
import { useRef, useState } from 'preact/hooks';
import { apresPeinture } from '../../base/differe';
import { fichesExternes, fichesLocalesDatees, premieresFichesLocales } from './chargement';
import { ordonnerParModification, type Fiche } from './liste';
import type { ResumePremierEcran } from './premier-ecran';

export interface SourceFiches {
  /** Module id and mode: records of another key are never shown. */
  cle: string;
  table: string;
  modeFormation: boolean;
  tablesExternes?: Readonly<Record<string, unknown>>;
  /** The kept summary that fits the opening settings, if any (read at a module's first load only). */
  premierEcran?(): ResumePremierEcran | undefined;
  /**
   * A module's first load with no kept summary: its first rows picked from the whole read (in the
   * store's order) and their summary, or undefined to wait for the whole sorted list.
   */
  premierEcranDeLecture?(fiches: readonly Fiche[], generation: string | undefined): { resume: ResumePremierEcran; premieres: Fiche[] } | undefined;
}

interface Donnees {
  cle: string;
  fiches: Fiche[];
  /** Set while `fiches` are only the first rows of the list this summary describes. */
  partiel?: ResumePremierEcran;
  /** The store's generation when the whole list was read (local records only). */
  generation?: string;
}

export interface FichesModule {
  fiches: Fiche[];
  chargement: boolean;
  /** While only the first rows are there: the summary they come from. */
  partiel?: ResumePremierEcran;
  /** The key of the records shown (for effects that wait for a module's list). */
  donnees: Donnees;
  charger(): Promise<void>;
}

/**
 * `source` is read at each load (the current props); `surListeExterne` receives every snapshot
 * list, so the open sheet can follow its record's new version.
 */
export function useFichesModule(cle: string, source: () => SourceFiches, surListeExterne: (liste: Fiche[]) => void): FichesModule {
  const [donnees, setDonnees] = useState<Donnees>({ cle: '', fiches: [] });
  const [enChargement, setEnChargement] = useState(true);
  const jeton = useRef(0);
  const affichees = useRef(donnees.cle);
  affichees.current = donnees.cle;

  /** Waits for the next paint; false when a later load started meanwhile. */
  const apresPeintureDe = (numero: number) => new Promise<boolean>((ok) => apresPeinture(() => ok(numero === jeton.current)));

  async function charger(): Promise<void> {
    const s = source();
    const numero = ++jeton.current;
    if (s.tablesExternes !== undefined && !s.modeFormation) {
      const liste = fichesExternes(s.tablesExternes, s.table);
      setDonnees({ cle: s.cle, fiches: liste });
      setEnChargement(false);
      surListeExterne(liste);
      return;
    }
    // A reload of the list already shown keeps it in place (and the page where it was) until
    // the new records arrive; only a module's first load shows the loading text, or its kept
    // first screenful when the store has not changed since.
    const premiereFois = affichees.current !== s.cle;
    let premieresAffichees = false;
    if (premiereFois) {
      setEnChargement(true);
      const resume = s.premierEcran?.();
      const premieres = resume ? await premieresFichesLocales(s.table, resume).catch(() => undefined) : undefined;
      if (numero !== jeton.current) return;
      if (resume && premieres) {
        setDonnees({ cle: s.cle, fiches: premieres, partiel: resume });
        setEnChargement(false);
        premieresAffichees = true;
        // The whole store is read once the first rows are painted: its result arrives in one
        // long task, which must not hold them back.
        if (!(await apresPeintureDe(numero))) return;
      }
    }
    try {
      const lues = await fichesLocalesDatees(s.table, s.modeFormation);
      if (numero !== jeton.current) return;
      // No kept summary to start from: the first rows are picked from the whole read and drawn
      // before every record is sorted.
      const premier = premiereFois && !premieresAffichees ? s.premierEcranDeLecture?.(lues.fiches, lues.generation) : undefined;
      if (premier) {
        setDonnees({ cle: s.cle, fiches: premier.premieres, partiel: premier.resume });
        setEnChargement(false);
        if (!(await apresPeintureDe(numero))) return;
      }
      setDonnees({ cle: s.cle, fiches: ordonnerParModification(lues.fiches), generation: lues.generation });
    } catch {
      // A storage error keeps the list already shown (its first rows only, when that is all that
      // came; an empty one for a module just opened).
      if (numero === jeton.current) setDonnees((d) => (d.cle === s.cle ? d : { cle: s.cle, fiches: [] }));
    } finally {
      if (numero === jeton.current) setEnChargement(false);
    }
  }

  const actuelles = donnees.cle === cle;
  return {
    fiches: actuelles ? donnees.fiches : [],
    chargement: !actuelles || enChargement,
    partiel: actuelles ? donnees.partiel : undefined,
    donnees,
    charger,
  };
}
