// The list's settings (search, filter, sort), remembered per module at each change, and what
// they give: the records sorted, those shown, and the indicator cards over the shown ones.
import { useMemo, useState } from 'preact/hooks';
import type { DefinitionModule } from '../catalogue/types';
import { filtrerFiches, FILTRE_TOUS, triApresClic, trierFiches, valeursIndicateurs, type Fiche, type ReglagesListe } from './liste';
import { lireMemoire, memoriserListe, reglagesInitiaux } from './memoire';

export function useListeEspace(module: DefinitionModule, fiches: Fiche[], devise: string | undefined) {
  const [reglages, setReglages] = useState<ReglagesListe>(() => reglagesInitiaux(module, lireMemoire(module.id)));

  const triees = useMemo(
    () => trierFiches(module, fiches, reglages.colonneTri, reglages.sensTri),
    [module, fiches, reglages.colonneTri, reglages.sensTri],
  );
  const visibles = useMemo(
    () => filtrerFiches(module, triees, reglages.recherche, reglages.filtre),
    [module, triees, reglages.recherche, reglages.filtre],
  );
  const indicateurs = useMemo(() => valeursIndicateurs(module, visibles, devise), [module, visibles, devise]);

  function changer(partiel: Partial<ReglagesListe>) {
    setReglages((r) => {
      const n = { ...r, ...partiel };
      memoriserListe(module.id, { recherche: n.recherche, filtre: n.filtre, colonneTri: n.colonneTri, sensTri: n.sensTri });
      return n;
    });
  }

  return {
    reglages,
    triees,
    visibles,
    indicateurs,
    rechercher: (recherche: string) => changer({ recherche }),
    filtrer: (filtre: string) => changer({ filtre }),
    effacerFiltres: () => changer({ recherche: '', filtre: FILTRE_TOUS }),
    trier: (cleColonne: string) => changer(triApresClic(reglages, cleColonne)),
    /** Opening the module: its remembered settings, else its defaults. */
    reinitialiser: () => setReglages(reglagesInitiaux(module, lireMemoire(module.id))),
  };
}
