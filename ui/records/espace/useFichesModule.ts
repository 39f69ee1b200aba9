// The records the workspace shows, with their loading state. A load answers for the module and
// mode it was started for; a later load wins over an earlier one still running. A module's first
// load may show its kept first screenful (premier-ecran.ts) while the whole store is read.
import { useRef, useState } from 'preact/hooks';
import { apresPeinture } from '../../base/differe';
import { fichesExternes, fichesLocalesDatees, premieresFichesLocales } from './chargement';
import type { Fiche } from './liste';
import type { ResumePremierEcran } from './premier-ecran';

export interface SourceFiches {
  /** Module id and mode: records of another key are never shown. */
  cle: string;
  table: string;
  modeFormation: boolean;
  tablesExternes?: Readonly<Record<string, unknown>>;
  /** The kept summary that fits the opening settings, if any (read at a module's first load only). */
  premierEcran?(): ResumePremierEcran | undefined;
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
    if (affichees.current !== s.cle) {
      setEnChargement(true);
      const resume = s.premierEcran?.();
      const premieres = resume ? await premieresFichesLocales(s.table, resume).catch(() => undefined) : undefined;
      if (numero !== jeton.current) return;
      if (resume && premieres) {
        setDonnees({ cle: s.cle, fiches: premieres, partiel: resume });
        setEnChargement(false);
        // The whole store is read once the first rows are painted: its result arrives in one
        // long task, which must not hold them back.
        await new Promise<void>((ok) => apresPeinture(ok));
        if (numero !== jeton.current) return;
      }
    }
    try {
      const { fiches, generation } = await fichesLocalesDatees(s.table, s.modeFormation);
      if (numero === jeton.current) setDonnees({ cle: s.cle, fiches, generation });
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
