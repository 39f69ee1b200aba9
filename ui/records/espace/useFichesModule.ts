// The records the workspace shows, with their loading state. A load answers for the module and
// mode it was started for; a later load wins over an earlier one still running.
import { useRef, useState } from 'preact/hooks';
import { fichesExternes, fichesLocales } from './chargement';
import type { Fiche } from './liste';

export interface SourceFiches {
  /** Module id and mode: records of another key are never shown. */
  cle: string;
  table: string;
  modeFormation: boolean;
  tablesExternes?: Readonly<Record<string, unknown>>;
}

interface Donnees {
  cle: string;
  fiches: Fiche[];
}

export interface FichesModule {
  fiches: Fiche[];
  chargement: boolean;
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
    // the new records arrive; only a module's first load shows the loading text.
    if (affichees.current !== s.cle) setEnChargement(true);
    try {
      const liste = await fichesLocales(s.table, s.modeFormation);
      if (numero === jeton.current) setDonnees({ cle: s.cle, fiches: liste });
    } catch {
      // A storage error keeps the list already shown (an empty one for a module just opened).
      if (numero === jeton.current) setDonnees((d) => (d.cle === s.cle ? d : { cle: s.cle, fiches: [] }));
    } finally {
      if (numero === jeton.current) setEnChargement(false);
    }
  }

  return {
    fiches: donnees.cle === cle ? donnees.fiches : [],
    chargement: donnees.cle !== cle || enChargement,
    donnees,
    charger,
  };
}
