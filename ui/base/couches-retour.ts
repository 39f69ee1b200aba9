// Layers that the back rule closes before it navigates (dialogs any screen can raise: backup,
// conflicts, the document viewer…). Each feature registers its layer once; the back handler and
// Escape close the first open one, by priority (smaller first), then by registration order.

export interface CoucheRetour {
  /** A short name, for tests and reading. */
  nom: string;
  ouverte(): boolean;
  fermer(): void;
  /** Smaller is closed first; layers drawn above others take a smaller number. Default 100. */
  priorite?: number;
}

const couches: CoucheRetour[] = [];

/** Registers a layer; registering the same name again replaces it. Returns the unregistration. */
export function enregistrerCoucheRetour(couche: CoucheRetour): () => void {
  const i = couches.findIndex((c) => c.nom === couche.nom);
  if (i >= 0) couches.splice(i, 1, couche);
  else couches.push(couche);
  return () => {
    const j = couches.indexOf(couche);
    if (j >= 0) couches.splice(j, 1);
  };
}

/** Closes the first open layer; false when none was open. */
export function fermerPremiereCouche(): boolean {
  const ordre = couches
    .map((c, rang) => ({ c, rang }))
    .sort((a, b) => (a.c.priorite ?? 100) - (b.c.priorite ?? 100) || a.rang - b.rang);
  for (const { c } of ordre) {
    if (c.ouverte()) {
      c.fermer();
      return true;
    }
  }
  return false;
}
