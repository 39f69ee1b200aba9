// The main device's synchronisation cycle: pull the collaborators' changes, store them, tell the
// server it may forget them, apply them as those collaborators, take the accounts and invitations
// the server changed, publish a fresh snapshot. One cycle at a time; a request that comes while
// one runs makes it run again.
import { lireComptes } from '../../../records/db';
import { montrerConflits } from '../../../accounts/conflits/file';
import { comptes } from '../../../accounts/etat-session';
import { etatServeurWifi } from '../etat-serveur';
import { hotePresent } from '../../../base/hote';
import { acquitterMutationsWifi, appliquerChangementsHote, publierSnapshotHote, tirerMutationsWifi } from '../hote/commandes';
import { appliquerAttente } from './application';
import { ecrireAttente, lireAttente } from './attente';
import { ajouterTirage, apresAcquittement } from './regles';
import { IDENTIFIANT_APPLICATION } from '../../../base/produit';
import { construirePublication, publicationAcceptee, publicationRefusee } from './snapshot';

export const PERIODE_CYCLE_MS = 2000;

let enCours: Promise<void> | null = null;
let relancer = false;

/**
 * `publierSnapshot`: build and publish (only through the cycle, so the two never overlap): the
 * records written since the last publish, or the whole tables when the server cannot take those.
 */
async function publierSnapshot(rienTire: boolean): Promise<void> {
  const debut = performance.now();
  let publication = await construirePublication({ rienTire });
  mesurer('quorix-cycle-construction', debut);
  let envoi = performance.now();
  if (publication.type !== 'complete') {
    const r = publication.type === 'changements' ? await appliquerChangementsHote(publication.texte) : await publierSnapshotHote(publication.texte);
    if (r.ok && publicationAcceptee(publication, r.valeur.publication)) {
      mesurer('quorix-cycle-envoi', envoi);
      return;
    }
    // Refused, or the server holds tables it did not get from here (it restarted): send them whole.
    publication = await construirePublication({ complete: true });
    envoi = performance.now();
  }
  const r = await publierSnapshotHote(publication.texte);
  mesurer('quorix-cycle-envoi', envoi);
  if (!r.ok) {
    publicationRefusee();
    throw new Error(r.erreur);
  }
  publicationAcceptee(publication, r.valeur.publication);
}

/** `publier`: false when only the pull and the apply matter (sharing off: the next start publishes). */
async function etapes(publier = true): Promise<void> {
  const tire = await tirerMutationsWifi();
  if (!tire.ok) throw new Error(tire.erreur);
  const tirage = tire.valeur;
  // Stored before the server hears it may forget them: until then it gives them again.
  let attente = ajouterTirage(await lireAttente(), tirage);
  const rienDeNeuf = tirage.mutations.length === 0 && tirage.comptes_maj === null && tirage.invitations_maj === null;
  if (!rienDeNeuf) await ecrireAttente(attente);
  if (attente.a_acquitter.length > 0) {
    const acquittees = attente.a_acquitter;
    const r = await acquitterMutationsWifi(acquittees);
    if (r.ok) {
      attente = apresAcquittement(attente, acquittees);
      await ecrireAttente(attente);
    }
  }

  try {
    // The records written reach every view through the database's change feed.
    const bilan = await appliquerAttente(attente);
    // Stored with the changes they hold; shown now.
    montrerConflits(bilan.conflits);
    if (bilan.comptesModifies) comptes.value = await lireComptes();
  } finally {
    const etat = etatServeurWifi.peek();
    etatServeurWifi.value = {
      ...etat,
      ...(tirage.sessions ? { sessions: tirage.sessions } : {}),
      ...(tirage.revision !== undefined ? { revision: tirage.revision } : {}),
      ...(tirage.tentatives ? { tentatives: tirage.tentatives } : {}),
    };
  }
  if (!publier) return;
  // Something pulled is always followed by a publish of the tables (at least of changes): the
  // server then serves its tables as this device holds them, so a change left as a conflict
  // gives way to the local record.
  await publierSnapshot(tirage.mutations.length === 0 && attente.mutations.length === 0);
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

async function boucle(): Promise<void> {
  do {
    relancer = false;
    const debut = performance.now();
    try {
      await etapes();
    } catch {
      // Silent: the server and the changes kept here hold everything; the next tick takes it from here.
    }
    mesurer('quorix-cycle', debut);
  } while (relancer && partageActif());
}

/** `cycleSynchronisation`: one cycle; errors end it silently and the next one starts over. */
export async function cycleSynchronisation(): Promise<void> {
  if (!partageActif()) return;
  if (enCours) {
    relancer = true;
    return;
  }
  enCours = boucle().finally(() => (enCours = null));
  return enCours;
}

/**
 * One last cycle whatever the sharing state (after the server stopped, before the window closes,
 * or at start for changes a crash left in the state file): waits for a running cycle, then pulls
 * and applies once, and publishes while sharing is on. False when it failed (nothing is lost: the
 * server keeps what it was not told to forget).
 */
export async function cycleFinal(): Promise<boolean> {
  if (!hotePresent()) return true;
  while (enCours) await enCours;
  let ok = true;
  enCours = etapes(partageActif())
    .catch(() => void (ok = false))
    .finally(() => (enCours = null));
  await enCours;
  return ok;
}

/**
 * At start on the main device: the state file may hold changes accepted before the program
 * ended (a crash, a power cut). Naming the package tells the host which state file is ours; the
 * cycle then takes those changes in, even with sharing off.
 */
export async function reprendreChangementsEnAttente(): Promise<void> {
  if (!hotePresent()) return;
  const r = await publierSnapshotHote(JSON.stringify({ identifiant_paquet: IDENTIFIANT_APPLICATION }));
  if (r.ok) await cycleFinal();
}

/**
 * A publish asked by a screen (team changes, settings) or a pull asked after a revocation:
 * both go through the cycle, which publishes last.
 */
export function demanderCycle(): Promise<void> {
  return cycleSynchronisation();
}

export const cycleEnCours = (): boolean => enCours !== null;
