// The list's settings (search, filter, sort), remembered per module at each change, and what
// they give: the records sorted, those shown, and the indicator cards over the shown ones.
import { useEffect, useMemo, useState } from 'preact/hooks';
import type { DefinitionModule } from '../catalogue/types';
import { filtrerFiches, FILTRE_TOUS, texteRecherche, triApresClic, trierFiches, valeursIndicateurs, type Fiche, type ReglagesListe } from './liste';
import { lireMemoire, memoriserListe, reglagesInitiaux } from './memoire';
import { resumeConvient, type ResumePremierEcran } from './premier-ecran';

/**
 * `partiel`: `fiches` are only the first rows of the list this summary describes, already in list
 * order; its count and indicators stand for the whole list until it arrives. Settings changed
 * meanwhile wait for it (`attente`).
 */
export function useListeEspace(module: DefinitionModule, fiches: Fiche[], devise: string | undefined, partiel?: ResumePremierEcran) {
  const [reglages, setReglages] = useState<ReglagesListe>(() => reglagesInitiaux(module, lireMemoire(module.id)));

  const triees = useMemo(
    () => (partiel ? fiches : trierFiches(module, fiches, reglages.colonneTri, reglages.sensTri)),
    [module, fiches, partiel, reglages.colonneTri, reglages.sensTri],
  );
  const visibles = useMemo(
    () => (partiel ? triees : filtrerFiches(module, triees, reglages.recherche, reglages.filtre)),
    [module, triees, partiel, reglages.recherche, reglages.filtre],
  );
  const indicateurs = useMemo(
    () => (partiel ? partiel.indicateurs : valeursIndicateurs(module, visibles, devise)),
    [module, visibles, partiel, devise],
  );
  const attente = partiel !== undefined && !resumeConvient(partiel, reglages, devise ?? '');
  // The first keystroke would make every record's searchable text at once (tens of milliseconds
  // at 10,000 records): they are made ahead, a slice at a time, once the whole list is there.
  useEffect(() => (partiel ? undefined : preparerRecherche(fiches)), [fiches, partiel]);

  function changer(modification: Partial<ReglagesListe>) {
    setReglages((r) => {
      const n = { ...r, ...modification };
      memoriserListe(module.id, { recherche: n.recherche, filtre: n.filtre, colonneTri: n.colonneTri, sensTri: n.sensTri });
      return n;
    });
  }

  return {
    reglages,
    triees,
    visibles,
    indicateurs,
    attente,
    rechercher: (recherche: string) => changer({ recherche }),
    filtrer: (filtre: string) => changer({ filtre }),
    effacerFiltres: () => changer({ recherche: '', filtre: FILTRE_TOUS }),
    trier: (cleColonne: string) => changer(triApresClic(reglages, cleColonne)),
    /** Opening the module: its remembered settings, else its defaults. */
    reinitialiser: () => setReglages(reglagesInitiaux(module, lireMemoire(module.id))),
  };
}

/** Records whose searchable text is made per slice: a few milliseconds, between other work. */
const TRANCHE_RECHERCHE = 500;

function preparerRecherche(fiches: readonly Fiche[]): () => void {
  let i = 0;
  let minuterie = 0;
  const tranche = () => {
    const fin = Math.min(fiches.length, i + TRANCHE_RECHERCHE);
    for (; i < fin; i++) texteRecherche(fiches[i]!);
    if (i < fiches.length) minuterie = window.setTimeout(tranche, 0);
  };
  minuterie = window.setTimeout(tranche, 0);
  return () => window.clearTimeout(minuterie);
}
