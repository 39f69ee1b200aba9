// The main device's synchronisation cycle: pull the collaborators' changes, keep them, apply
// them as those collaborators, take the accounts and invitations the server changed, publish a
// fresh snapshot. One cycle at a time; a request that comes while one runs makes it run again.
import { signalerDonneesModifiees } from '../../base/donnees';
import { lireComptes } from '../../records/db';
import { ajouterConflits } from '../../accounts/conflits/file';
import { comptes } from '../../accounts/etat-session';
import { etatServeurWifi } from '../etat-serveur';
import { hotePresent } from '../../base/hote';
import { publierSnapshotHote, tirerMutationsWifi } from '../hote/commandes';
import { appliquerLot, type Ecritures } from './application';
import { ecrireLot, lireLot } from './attente';
import { ajouterTirage } from './regles';
import { construireSnapshot, snapshotEnvoye, type OptionsSnapshot } from './snapshot';

export const PERIODE_CYCLE_MS = 2000;

let occupe = false;
let relancer = false;

/** Tests replace the record writes to make a cycle fail halfway. */
let ecritures: Ecritures | undefined;
export function remplacerEcritures(e: Ecritures | undefined): void {
  ecritures = e;
}

/** `publierSnapshot`: build and publish (only through the cycle, so the two never overlap). */
async function publierSnapshot(options: OptionsSnapshot): Promise<void> {
  const debut = performance.now();
  const texte = await construireSnapshot(options);
  mesurer('quorix-cycle-construction', debut);
  const envoi = performance.now();
  const r = await publierSnapshotHote(texte);
  mesurer('quorix-cycle-envoi', envoi);
  if (!r.ok) throw new Error(r.erreur);
  snapshotEnvoye();
}

async function etapes(): Promise<void> {
  const tire = await tirerMutationsWifi();
  if (!tire.ok) throw new Error(tire.erreur);
  const tirage = tire.valeur;
  // Kept before anything is applied: the server's queue is already empty.
  const lot = ajouterTirage(await lireLot(), tirage);
  await ecrireLot(lot);

  try {
    const bilan = await appliquerLot(lot, ecritures);
    // Queued and kept in storage until settled: it may be the only copy of a collaborator's edit.
    ajouterConflits(bilan.conflits);
    if (bilan.comptesModifies) comptes.value = await lireComptes();
    if (bilan.fichesModifiees) signalerDonneesModifiees();
  } finally {
    const etat = etatServeurWifi.peek();
    etatServeurWifi.value = {
      ...etat,
      ...(tirage.sessions ? { sessions: tirage.sessions } : {}),
      ...(tirage.revision !== undefined ? { revision: tirage.revision } : {}),
      ...(tirage.tentatives ? { tentatives: tirage.tentatives } : {}),
    };
  }
  // Tables are sent again whenever something was pulled: a change left as a conflict must
  // be replaced on the server by the local record.
  await publierSnapshot({ omettreTablesInchangees: lot.mutations.length === 0 });
}

/** User-timing measures of each cycle and its publish, read by the cycle benchmark. */
function mesurer(nom: string, debut: number): void {
  try {
    performance.measure?.(nom, { start: debut, end: performance.now() });
  } catch {
    // No user timing here (older engines): nothing to measure.
  }
}

/** True while sharing is on and the host is there (the cycle has something to talk to). */
export function partageActif(): boolean {
  return etatServeurWifi.peek().actif && hotePresent();
}

/** `cycleSynchronisation`: one cycle; errors end it silently and the next one starts over. */
export async function cycleSynchronisation(): Promise<void> {
  if (!partageActif()) return;
  if (occupe) {
    relancer = true;
    return;
  }
  occupe = true;
  try {
    do {
      relancer = false;
      const debut = performance.now();
      try {
        await etapes();
      } catch {
        // Silent: the kept batch and the next tick take it from here.
      }
      mesurer('quorix-cycle', debut);
    } while (relancer && partageActif());
  } finally {
    occupe = false;
  }
}

/**
 * A publish asked by a screen (team changes, settings) or a pull asked after a revocation:
 * both go through the cycle, which publishes last.
 */
export function demanderCycle(): Promise<void> {
  return cycleSynchronisation();
}

export const cycleEnCours = (): boolean => occupe;
