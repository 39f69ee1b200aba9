// The names a form suggests, read when the form opens: from the main device's snapshot on a
// collaborator device, from the local database otherwise (real records only). A store that cannot
// be read suggests nothing; typing is never held up by it.
import { useEffect, useState } from 'preact/hooks';
import type { DefinitionModule } from '../catalogue/types';
import { candidatsSuggestions } from '../formulaire/suggestions';
import { fichesExternes, fichesLocales } from './chargement';
import type { Fiche } from './liste';

export function useSuggestions(
  module: DefinitionModule,
  formulaireOuvert: boolean,
  tablesExternes: Readonly<Record<string, unknown>> | undefined,
): Readonly<Record<string, readonly string[]>> {
  const [candidats, setCandidats] = useState<Readonly<Record<string, readonly string[]>>>({});

  useEffect(() => {
    const champs = module.champs.filter((c) => (c.suggestions?.length ?? 0) > 0);
    if (!formulaireOuvert || champs.length === 0) return;
    let abandonne = false;
    const lues = new Map<string, Promise<Fiche[]>>();
    const lire = (table: string): Promise<Fiche[]> => {
      let p = lues.get(table);
      if (!p) {
        p = tablesExternes ? Promise.resolve(fichesExternes(tablesExternes, table)) : fichesLocales(table, false).catch(() => []);
        lues.set(table, p);
      }
      return p;
    };
    void (async () => {
      const parChamp: Record<string, readonly string[]> = {};
      for (const champ of champs) {
        const sources = await Promise.all(champ.suggestions!.map(async (s) => ({ fiches: await lire(s.table), cle: s.cle })));
        parChamp[champ.cle] = candidatsSuggestions(sources);
      }
      if (!abandonne) setCandidats(parChamp);
    })();
    return () => {
      abandonne = true;
    };
  }, [module, formulaireOuvert, tablesExternes]);

  return candidats;
}
