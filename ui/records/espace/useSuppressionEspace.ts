// Deleting from the workspace: the rights check, the confirmation dialog's pending request, one
// deletion at a time, and what follows a deletion that went through.
import { useRef, useState } from 'preact/hooks';
import { MESSAGE_SANS_DROIT_SUPPRESSION, supprimerEnregistrements, type ContexteSuppression } from './suppression';

export interface SuppressionEnAttente {
  ids: string[];
  /** What the dialog names: a record, or the selection's count. */
  nom: string;
}

/** What deletion needs from the workspace, read at the moment it is needed. */
export interface PortsSuppression {
  table(): string;
  peutSupprimer(): boolean;
  /** Why these records may not be deleted (the module's rule), when they may not. */
  refus(ids: readonly string[]): string | undefined;
  contexte(): ContexteSuppression;
  message(texte: string): void;
  /** The dialog is about to open (close the row menu). */
  avantDemande(): void;
  /** After a deletion that went through: selection, open sheet, reload, shell. */
  apresSuppression(supprimes: ReadonlySet<string>): Promise<void>;
}

export function useSuppressionEspace(ports: PortsSuppression) {
  const [enAttente, setEnAttente] = useState<SuppressionEnAttente | null>(null);
  // The request the dialog shows (the latest render's), and the lock of a deletion under way.
  const demandee = useRef(enAttente);
  demandee.current = enAttente;
  const enCours = useRef(false);

  function demander(ids: string[], nom: string) {
    if (!ports.peutSupprimer()) {
      ports.message(MESSAGE_SANS_DROIT_SUPPRESSION);
      return;
    }
    const refus = ports.refus(ids);
    if (refus) {
      ports.avantDemande();
      ports.message(refus);
      return;
    }
    ports.avantDemande();
    setEnAttente({ ids, nom });
  }

  async function confirmer() {
    const s = demandee.current;
    if (!s || enCours.current) return;
    // The rights may have changed while the dialog was open.
    if (!ports.peutSupprimer()) {
      setEnAttente(null);
      ports.message(MESSAGE_SANS_DROIT_SUPPRESSION);
      return;
    }
    enCours.current = true;
    try {
      const r = await supprimerEnregistrements(ports.table(), s.ids, ports.contexte());
      setEnAttente(null);
      ports.message(r.message);
      if (r.ok) await ports.apresSuppression(new Set(s.ids));
    } finally {
      enCours.current = false;
    }
  }

  return { enAttente, demander, confirmer, annuler: () => setEnAttente(null) };
}
