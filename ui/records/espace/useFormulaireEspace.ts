// The record form as the workspace drives it: opening a new or an edited record, value changes
// with their draft, the unsaved-changes dialog, and the save with what follows each outcome.
import { useRef, useState } from 'preact/hooks';
import type { DefinitionModule } from '../catalogue/types';
import { cleBrouillon, ecrireBrouillon, lireBrouillon, supprimerBrouillon } from '../formulaire/brouillons';
import type { ContexteEcriture } from '../formulaire/ecriture';
import { enregistrerFormulaire } from '../formulaire/enregistrement';
import type { TaxeCampagne } from '../catalogue/campagnes';
import type { ValeursFiche } from '../catalogue/types';
import { avecValeur, avecValeurs, formulaireEdition, formulaireNouveau, type EtatFormulaire } from '../formulaire/etat';
import type { Fiche } from './liste';

export const MESSAGE_CREATION_REFUSEE = "Rôle Lecteur : la création d'enregistrements n'est pas autorisée.";
export const MESSAGE_MODIFICATION_REFUSEE = "Rôle Lecteur : la modification n'est pas autorisée.";

/** What the form needs from the workspace, read at the moment it is needed. */
export interface PortsFormulaire {
  module(): DefinitionModule;
  modeFormation(): boolean;
  /** Module id and mode: a save finishing after they changed is dropped. */
  cle(): string;
  peutEcrire(): boolean;
  /** The tax the agency bills: a new record that bills lines starts with it. */
  taxeAgence?(): TaxeCampagne | null;
  contexte(): ContexteEcriture;
  message(texte: string): void;
  /** The form view is about to show (remember the list position, close menus). */
  avantOuverture(): void;
  montrer(): void;
  /** Back to the list view. */
  retourListe(): void;
  /** After a successful save: keep the record open, reload, tell the shell. */
  apresEnregistrement(fiche: Fiche | undefined): Promise<void>;
}

export function useFormulaireEspace(ports: PortsFormulaire) {
  const [formulaire, setEtat] = useState<EtatFormulaire | null>(null);
  const ref = useRef<EtatFormulaire | null>(null);
  const enCours = useRef(false);

  // The ref always holds the latest state: changes and saves may follow each other before a render.
  function definir(f: EtatFormulaire | null) {
    ref.current = f;
    setEtat(f);
  }

  const cleDuBrouillon = () => cleBrouillon(ports.module().id, ports.modeFormation());

  function ouvrirNouveau() {
    if (!ports.peutEcrire()) {
      ports.message(MESSAGE_CREATION_REFUSEE);
      return;
    }
    ports.avantOuverture();
    definir(formulaireNouveau(ports.module(), lireBrouillon(cleDuBrouillon()), undefined, ports.taxeAgence?.() ?? null));
    ports.montrer();
  }

  function ouvrirEdition(fiche: Fiche) {
    if (!ports.peutEcrire()) {
      ports.message(MESSAGE_MODIFICATION_REFUSEE);
      return;
    }
    ports.avantOuverture();
    definir(formulaireEdition(ports.module(), fiche));
    ports.montrer();
  }

  function suivre(n: EtatFormulaire) {
    definir(n);
    // Only a new record keeps a draft.
    if (n.idEdite === null) ecrireBrouillon(cleDuBrouillon(), n.valeurs);
  }

  function changer(cle: string, valeur: unknown) {
    if (ref.current) suivre(avecValeur(ports.module(), ref.current, cle, valeur));
  }

  function changerValeurs(valeurs: ValeursFiche) {
    if (ref.current) suivre(avecValeurs(ports.module(), ref.current, valeurs));
  }

  /** True when the form may close now; otherwise the unsaved-changes dialog opens. */
  function peutFermer(force: boolean): boolean {
    const f = ref.current;
    if (!force && f?.dirty) {
      definir({ ...f, dialogue: true });
      return false;
    }
    definir(null);
    return true;
  }

  function fermerDialogue() {
    if (ref.current?.dialogue) definir({ ...ref.current, dialogue: false });
  }

  async function enregistrer() {
    const f = ref.current;
    // A second submit while the first is running is ignored: one record, one message.
    if (!f || enCours.current) return;
    enCours.current = true;
    const cleDepart = ports.cle();
    try {
      const issue = await enregistrerFormulaire(ports.module(), f, ports.peutEcrire(), ports.contexte());
      if (ports.cle() !== cleDepart) return;
      const courant = ref.current ?? f;
      switch (issue.etat) {
        case 'refuse':
          ports.message(issue.message);
          return;
        case 'invalide':
          definir({ ...courant, erreurs: issue.erreurs, dialogue: false });
          return;
        case 'echec':
          ports.message(issue.message);
          if (issue.conflit) {
            // The conflict dialog takes over; the form closes without the guard.
            definir(null);
            ports.retourListe();
          } else {
            definir({ ...courant, erreurs: {}, dialogue: false });
          }
          return;
        case 'reussi':
          if (issue.creation) supprimerBrouillon(cleDuBrouillon());
          ports.message(issue.message);
          definir(null);
          await ports.apresEnregistrement(issue.fiche);
          ports.retourListe();
          return;
      }
    } finally {
      enCours.current = false;
    }
  }

  return { formulaire, ouvrirNouveau, ouvrirEdition, changer, changerValeurs, peutFermer, fermerDialogue, enregistrer, oublier: () => definir(null) };
}
