// Pure rules of the synchronisation cycle: the pulled changes kept until applied, what each pulled
// entry means, the decision for each change against the local record, and the part of a pulled
// account the main device takes.
import { estTableModule, memeContenuMetier, type Compte, type FicheModule, type TableModule } from '../../../records/db';
import { idCible, lireChangement, type Changement } from '../../../records/formulaire/changement';
import type { ConflitWifi } from '../../../accounts/conflits/types';
import { estObjet } from '../../../base/lecteurs';
import type { DocumentTirage } from '../hote/documents';

/** `meta` key of the pulled changes not applied yet (they survive a failed cycle or a closed window). */
export const CLE_EN_ATTENTE = 'synchro_wifi_en_attente';
/** User name of a pulled change that names nobody. */
export const UTILISATEUR_PAR_DEFAUT = 'collab_wifi';
/** Operations remembered as taken, so a change the server gives again is not taken twice. */
export const OPERATIONS_RETENUES = 4000;

/** The pulled changes kept on this device until they are applied, and what the server was told of them. */
export interface ChangementsEnAttente {
  /** The changes as the server queued them (read with `changementApplicable` when applied). */
  mutations: Record<string, unknown>[];
  comptes_maj: Record<string, unknown>[] | null;
  invitations_maj: Record<string, unknown>[] | null;
  /** Operations stored here that the server has not yet been told it may forget. */
  a_acquitter: string[];
  /** Operations already taken (applied, kept as conflicts or skipped), the latest last. */
  prises: string[];
}

export const attenteVide = (): ChangementsEnAttente => ({ mutations: [], comptes_maj: null, invitations_maj: null, a_acquitter: [], prises: [] });

const textes = (x: unknown): string[] => (Array.isArray(x) ? x.filter((e): e is string => typeof e === 'string' && e !== '') : []);

/** A stored value read as the changes waiting (anything unreadable is nothing waiting; unknown keys are dropped). */
export function normaliserAttente(valeur: unknown): ChangementsEnAttente {
  if (!estObjet(valeur)) return attenteVide();
  const liste = (x: unknown) => (Array.isArray(x) ? x.filter(estObjet) : null);
  return {
    mutations: liste(valeur.mutations) ?? [],
    comptes_maj: liste(valeur.comptes_maj),
    invitations_maj: liste(valeur.invitations_maj),
    a_acquitter: textes(valeur.a_acquitter),
    prises: textes(valeur.prises),
  };
}

const opDe = (m: Record<string, unknown>): string => (typeof m.op_uuid === 'string' ? m.op_uuid : '');

/**
 * A new pull added to what is still waiting: changes queue after the older ones, except those
 * already waiting or already taken (the server gives a change again until it hears it is stored);
 * every pulled operation is to be acknowledged. A newer account or invitation list replaces the
 * older one (the server sends its whole list, so the newer one holds every earlier change).
 */
export function ajouterTirage(attente: ChangementsEnAttente, tirage: DocumentTirage): ChangementsEnAttente {
  const connues = new Set([...attente.prises, ...attente.mutations.map(opDe)]);
  const tirees = tirage.mutations.filter(estObjet);
  const nouvelles: Record<string, unknown>[] = [];
  for (const m of tirees) {
    const op = opDe(m);
    if (op && connues.has(op)) continue;
    if (op) connues.add(op);
    nouvelles.push(m);
  }
  return {
    mutations: [...attente.mutations, ...nouvelles],
    comptes_maj: tirage.comptes_maj && tirage.comptes_maj.length > 0 ? tirage.comptes_maj : attente.comptes_maj,
    invitations_maj: tirage.invitations_maj ?? attente.invitations_maj,
    a_acquitter: [...new Set([...attente.a_acquitter, ...tirees.map(opDe).filter((op) => op !== '')])],
    prises: attente.prises,
  };
}

/** What is waiting once the server confirmed it forgot `acquittees`. */
export function apresAcquittement(attente: ChangementsEnAttente, acquittees: readonly string[]): ChangementsEnAttente {
  const faites = new Set(acquittees);
  return { ...attente, a_acquitter: attente.a_acquitter.filter((op) => !faites.has(op)) };
}

/** `prises` with more operations, the oldest forgotten past OPERATIONS_RETENUES. */
export function retenirPrises(prises: readonly string[], ops: readonly string[]): string[] {
  const toutes = [...prises, ...ops.filter((op) => op !== '')];
  return toutes.length > OPERATIONS_RETENUES ? toutes.slice(toutes.length - OPERATIONS_RETENUES) : toutes;
}

/** A pulled change this device can apply: a module table, a record id, and who made it. */
export type ChangementApplicable = Changement & { table: TableModule; utilisateur: string };

/** What a pulled entry asks; null for an unknown table, a missing id or record, another type. */
export function changementApplicable(m: unknown): ChangementApplicable | null {
  const c = lireChangement(m);
  if (!c || !estTableModule(c.table) || idCible(c) === '') return null;
  return { ...c, table: c.table, utilisateur: c.utilisateur || UTILISATEUR_PAR_DEFAUT };
}

/**
 * Whether the local record is still the one the change was made on top of. The server names it by
 * its operation (a version number alone can name two contents: the server and this device number
 * their own changes). A change the server took without a copy of the record (it had deleted it)
 * was not made on top of anything here.
 */
function localEstLaBase(local: Record<string, unknown>, c: Changement): boolean {
  return c.base_op_uuid !== undefined && c.base_op_uuid !== '' && local.op_uuid === c.base_op_uuid;
}

/** What to do with one pulled change, given the local record and whether it was deleted here. */
export type Decision =
  | { action: 'appliquer' }
  /** Already there (a replay) or the same content: nothing to write. */
  | { action: 'rien' }
  | { action: 'conflit'; conflit: ConflitWifi };

export function decider(changement: ChangementApplicable, local: FicheModule | undefined, supprimeeIci: boolean): Decision {
  const { table } = changement;
  const id = idCible(changement);
  if (changement.type === 'upsert') {
    const distant = changement.record ?? {};
    if (!local) {
      // An edit (not a creation) of a record deleted here: the deletion and the edit are two versions.
      const edition = changement.base_op_uuid !== undefined || (changement.base_version ?? 0) > 0;
      if (supprimeeIci && edition) return { action: 'conflit', conflit: { table, id, local: { id }, distant, source: 'wifi', suppression: 'local' } };
      return { action: 'appliquer' };
    }
    if (local.op_uuid === changement.op_uuid) return { action: 'rien' };
    if (localEstLaBase(local, changement)) return { action: 'appliquer' };
    if (memeContenuMetier(local, distant)) return { action: 'rien' };
    return { action: 'conflit', conflit: { table, id, local, distant, source: 'wifi' } };
  }
  if (!local) return supprimeeIci ? { action: 'rien' } : { action: 'appliquer' };
  // A delete made from a view older than the local record would remove an edit made since.
  if (localEstLaBase(local, changement)) return { action: 'appliquer' };
  return { action: 'conflit', conflit: { table, id, local, distant: { id, op_uuid: changement.op_uuid }, source: 'wifi', suppression: 'distant' } };
}

/**
 * The record a collaborator's change writes here: its fields over the local record, and the
 * metadata this device owns: the sample flag stays the local record's (false for a new record);
 * the dates, version and practice flag are stamped by the write.
 */
export function ficheACollaborateur(distant: Record<string, unknown>, local: FicheModule | undefined): Record<string, unknown> {
  return { ...distant, est_exemple: local?.est_exemple === true };
}

const CLES_PREMIER_ACCES = ['sel_hex', 'pin_hash_hex', 'mot_de_passe_hash_hex'] as const;

/**
 * The local account updated from the server's copy: only what a first sign-in changes (new salt
 * and hashes, `premier_acces` false), and only while the local account still awaits it. Role,
 * `actif` and everything else stay the owner's. Null when nothing is to be taken.
 */
export function compteApresPremierAcces(local: Compte, distant: Record<string, unknown>): Compte | null {
  if (local.premier_acces !== true || distant.premier_acces !== false) return null;
  if (!CLES_PREMIER_ACCES.every((c) => typeof distant[c] === 'string' && distant[c] !== '')) return null;
  return {
    ...local,
    sel_hex: distant.sel_hex as string,
    pin_hash_hex: distant.pin_hash_hex as string,
    mot_de_passe_hash_hex: distant.mot_de_passe_hash_hex as string,
    premier_acces: false,
  };
}
