// The workspace's link with the shell: the requests it receives ("ouvrir", "liste", data changed
// elsewhere, new collaborator tables) and what it reports back (its view, its unsaved changes).
import { useEffect, useRef } from 'preact/hooks';
import type { VueEspace } from './vue';

export interface DemandesShell {
  /**
   * The shell's latest request, acted on once per new number: "ouvrir" resets the workspace as
   * when a module opens (also the module already open), "liste" leaves the form or sheet.
   */
  demande?: { numero: number; type: 'ouvrir' | 'liste' };
  /** Moves when records changed outside the workspace: the list reloads. */
  revisionDonnees?: number;
  /** Collaborator device: the main device's snapshot lists; new ones reload the list. */
  tablesExternes?: Readonly<Record<string, unknown>>;
  modeFormation?: boolean;
}

export interface PortsDemandesShell {
  vue(): VueEspace;
  /** Leaves the form (through its guard) or the sheet. */
  revenirListe(): void;
  /** Reloads the list; the latest load wins. */
  charger(): void;
}

/** Acts on the shell's requests; answers the number of the latest "ouvrir" request. */
export function useDemandesShell(d: DemandesShell, ports: PortsDemandesShell): number {
  const actuels = useRef(ports);
  actuels.current = ports;
  const derniereOuverture = useRef(0);
  if (d.demande?.type === 'ouvrir') derniereOuverture.current = d.demande.numero;

  const demandeTraitee = useRef(d.demande?.numero ?? 0);
  useEffect(() => {
    const demande = d.demande;
    if (!demande || demande.numero === demandeTraitee.current) return;
    demandeTraitee.current = demande.numero;
    if (demande.type === 'liste' && actuels.current.vue() !== 'liste') actuels.current.revenirListe();
  }, [d.demande?.numero]);

  // Records changed elsewhere (sync cycle, import, restore, samples).
  const revisionVue = useRef(d.revisionDonnees);
  useEffect(() => {
    if (d.revisionDonnees === revisionVue.current) return;
    revisionVue.current = d.revisionDonnees;
    actuels.current.charger();
  }, [d.revisionDonnees]);

  useEffect(() => {
    if (d.tablesExternes !== undefined && d.modeFormation !== true) actuels.current.charger();
  }, [d.tablesExternes]);

  return derniereOuverture.current;
}

export interface RapportsShell {
  onDirtyChange?: (dirty: boolean) => void;
  onVueChange?: (vue: VueEspace, titre: string) => void;
}

/** Reports the view and unsaved changes, again after every reset, so the shell never keeps an older idea. */
export function useRapportsShell(r: RapportsShell, etat: { vue: VueEspace; titre: string; dirty: boolean; ouverture: number }): void {
  useEffect(() => {
    r.onDirtyChange?.(etat.dirty);
  }, [etat.dirty, etat.ouverture]);
  useEffect(() => {
    r.onVueChange?.(etat.vue, etat.titre);
  }, [etat.vue, etat.titre, etat.ouverture]);
}
