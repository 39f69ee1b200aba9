// Where the workspace's records come from at each load: the module's store or the main device's
// snapshot, and the module's kept first screenful when it still fits the opening settings.
import type { DefinitionModule } from '../catalogue/types';
import { lireMemoire, reglagesInitiaux } from './memoire';
import { chargerResume, LIGNES_PREMIER_ECRAN, premierEcranDeLecture, resumeConvient } from './premier-ecran';
import type { SourceFiches } from './useFichesModule';

/** What the source reads of the workspace's current properties. */
export interface ProprietesSource {
  config: DefinitionModule;
  modeFormation?: boolean;
  tablesExternes?: Readonly<Record<string, unknown>>;
  devise?: string;
}

export function sourceFichesEspace(props: ProprietesSource, cle: string): SourceFiches {
  return {
    cle,
    table: props.config.table,
    modeFormation: props.modeFormation === true,
    tablesExternes: props.tablesExternes,
    premierEcran: () => {
      const memoire = lireMemoire(props.config.id);
      // A list left scrolled down reopens there: its first screenful is not what shows.
      if ((memoire?.defilement ?? 0) > 0) return undefined;
      const resume = chargerResume(props.config.table, props.modeFormation === true);
      return resume && resumeConvient(resume, reglagesInitiaux(props.config, memoire), props.devise ?? '') ? resume : undefined;
    },
    premierEcranDeLecture: (lues, generation) => {
      const memoire = lireMemoire(props.config.id);
      // A short list gains nothing; a list left scrolled down does not reopen on its first rows.
      if (lues.length <= LIGNES_PREMIER_ECRAN || (memoire?.defilement ?? 0) > 0) return undefined;
      return premierEcranDeLecture(props.config, lues, reglagesInitiaux(props.config, memoire), props.devise ?? '', generation ?? '');
    },
  };
}
