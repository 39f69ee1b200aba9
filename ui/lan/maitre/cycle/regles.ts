// Pure rules of the synchronisation cycle: the kept batch of pulled changes, what each pulled
// entry means, the decision for each change against the local record, and the part of a pulled
// account the main device takes.
import type { Compte, FicheModule } from '../../../records/db';
import { estTableModule, type TableModule } from '../../../records/db';
import { memeContenuMetier } from '../../../records/db';
import type { ConflitWifi } from '../../../accounts/conflits/types';
import type { DocumentTirage, MutationTiree } from '../hote/documents';

/** `meta` key of the pulled changes not applied yet (they survive a failed cycle or a closed window). */
export const CLE_EN_ATTENTE = 'synchro_wifi_en_attente';
/** User name of a pulled change that names nobody. */
export const UTILISATEUR_PAR_DEFAUT = 'collab_wifi';
/** Operations remembered as taken, so a change the server gives again is not taken twice. */
export const OPERATIONS_RETENUES = 4000;

export interface LotEnAttente {
  mutations: MutationTiree[];
  comptes_maj: Record<string, unknown>[] | null;
  invitations_maj: Record<string, unknown>[] | null;
  /** Operations stored here that the server has not yet been told it may forget. */
  a_acquitter: string[];
  /** Operations already taken (applied, kept as conflicts or skipped), the latest last. */
  prises: string[];
}

export const lotVide = (): LotEnAttente => ({ mutations: [], comptes_maj: null, invitations_maj: null, a_acquitter: [], prises: [] });

export function lotEstVide(lot: LotEnAttente): boolean {
  return lot.mutations.length === 0 && lot.comptes_maj === null && lot.invitations_maj === null;
}

const textes = (x: unknown): string[] => (Array.isArray(x) ? x.filter((e): e is string => typeof e === 'string' && e !== '') : []);

/** A stored value read as a batch (anything unreadable is an empty batch; unknown keys are dropped). */
export function normaliserLot(valeur: unknown): LotEnAttente {
  if (!valeur || typeof valeur !== 'object' || Array.isArray(valeur)) return lotVide();
  const v = valeur as Record<string, unknown>;
  const liste = (x: unknown) => (Array.isArray(x) ? (x.filter((e) => !!e && typeof e === 'object' && !Array.isArray(e)) as Record<string, unknown>[]) : null);
  return {
    mutations: liste(v.mutations) ?? [],
    comptes_maj: liste(v.comptes_maj),
    invitations_maj: liste(v.invitations_maj),
    a_acquitter: textes(v.a_acquitter),
    prises: textes(v.prises),
  };
}

const opDe = (m: MutationTiree): string => (m && typeof m.op_uuid === 'string' ? m.op_uuid : '');
const estEntree = (m: unknown): m is MutationTiree => !!m && typeof m === 'object' && !Array.isArray(m);

/**
 * A new pull added to what is still waiting: changes queue after the older ones, except those
 * already waiting or already taken (the server gives a change again until it hears it is stored);
 * every pulled operation is to be acknowledged. A newer account or invitation list replaces the
 * older one (the server sends its whole list, so the newer one holds every earlier change).
 */
export function ajouterTirage(lot: LotEnAttente, tirage: DocumentTirage): LotEnAttente {
  const connues = new Set([...lot.prises, ...lot.mutations.map(opDe)]);
  const nouvelles: MutationTiree[] = [];
  for (const m of tirage.mutations.filter(estEntree)) {
    const op = opDe(m);
    if (op && connues.has(op)) continue;
    if (op) connues.add(op);
    nouvelles.push(m);
  }
  const tirees = tirage.mutations.filter(estEntree).map(opDe).filter((op) => op !== '');
  return {
    mutations: [...lot.mutations, ...nouvelles],
    comptes_maj: tirage.comptes_maj && tirage.comptes_maj.length > 0 ? tirage.comptes_maj : lot.comptes_maj,
    invitations_maj: tirage.invitations_maj ?? lot.invitations_maj,
    a_acquitter: [...new Set([...lot.a_acquitter, ...tirees])],
    prises: lot.prises,
  };
}

/** The batch once the server confirmed it forgot `acquittees`. */
export function apresAcquittement(lot: LotEnAttente, acquittees: readonly string[]): LotEnAttente {
  const faites = new Set(acquittees);
  return { ...lot, a_acquitter: lot.a_acquitter.filter((op) => !faites.has(op)) };
}

/** `prises` with more operations, the oldest forgotten past OPERATIONS_RETENUES. */
export function retenirPrises(prises: readonly string[], ops: readonly string[]): string[] {
  const toutes = [...prises, ...ops.filter((op) => op !== '')];
  return toutes.length > OPERATIONS_RETENUES ? toutes.slice(toutes.length - OPERATIONS_RETENUES) : toutes;
}

/** What the collaborator's change was made on top of, as the server saw it. */
export interface Base {
  /** `op_uuid` of the server's copy the change replaced; absent when the server had none. */
  op?: string;
  /** The version the collaborator edited (or the server's copy's version). */
  version?: number;
}

export type Changement =
  | { type: 'upsert'; table: TableModule; id: string; op: string; fiche: Record<string, unknown>; utilisateur: string; base: Base }
  | { type: 'delete'; table: TableModule; id: string; op: string; utilisateur: string; base: Base }
  | { type: 'ignore' };

const texte = (v: unknown): string => (typeof v === 'string' ? v : typeof v === 'number' ? String(v) : '');

function lireBase(m: MutationTiree): Base {
  const base: Base = {};
  if (typeof m.base_op_uuid === 'string') base.op = m.base_op_uuid;
  if (typeof m.base_version === 'number' && Number.isFinite(m.base_version) && m.base_version >= 0) base.version = m.base_version;
  return base;
}

/** What a pulled entry asks; an unknown table, a missing id or record, another type: nothing. */
export function lireChangement(m: MutationTiree): Changement {
  if (!m || typeof m !== 'object' || !estTableModule(m.table)) return { type: 'ignore' };
  const utilisateur = texte(m.utilisateur) || UTILISATEUR_PAR_DEFAUT;
  const op = texte(m.op_uuid);
  if (m.type === 'upsert') {
    const fiche = m.record;
    if (!fiche || typeof fiche !== 'object' || Array.isArray(fiche)) return { type: 'ignore' };
    const id = texte(fiche.id);
    return id ? { type: 'upsert', table: m.table, id, op, fiche, utilisateur, base: lireBase(m) } : { type: 'ignore' };
  }
  if (m.type === 'delete') {
    const id = texte(m.id);
    return id ? { type: 'delete', table: m.table, id, op, utilisateur, base: lireBase(m) } : { type: 'ignore' };
  }
  return { type: 'ignore' };
}

/**
 * Whether the local record is still the one the change was made on top of. The server names it by
 * its operation (a version number alone can name two contents: the server and this device number
 * their own changes). A change the server took without a copy of the record (it had deleted it)
 * was not made on top of anything here.
 */
function localEstLaBase(local: Record<string, unknown>, base: Base): boolean {
  return base.op !== undefined && base.op !== '' && local.op_uuid === base.op;
}

/** What to do with one pulled change, given the local record and whether it was deleted here. */
export type Decision =
  | { action: 'appliquer' }
  /** Already there (a replay) or the same content: nothing to write. */
  | { action: 'rien' }
  | { action: 'conflit'; conflit: ConflitWifi };

export function decider(changement: Exclude<Changement, { type: 'ignore' }>, local: FicheModule | undefined, supprimeeIci: boolean): Decision {
  const { table, id, base } = changement;
  if (changement.type === 'upsert') {
    const distant = changement.fiche;
    if (!local) {
      // An edit (not a creation) of a record deleted here: the deletion and the edit are two versions.
      const edition = base.op !== undefined || (base.version ?? 0) > 0;
      if (supprimeeIci && edition) return { action: 'conflit', conflit: { table, id, local: { id }, distant, source: 'wifi', suppression: 'local' } };
      return { action: 'appliquer' };
    }
    if (local.op_uuid === changement.op) return { action: 'rien' };
    if (localEstLaBase(local, base)) return { action: 'appliquer' };
    if (memeContenuMetier(local, distant)) return { action: 'rien' };
    return { action: 'conflit', conflit: { table, id, local, distant, source: 'wifi' } };
  }
  if (!local) return supprimeeIci ? { action: 'rien' } : { action: 'appliquer' };
  // A delete made from a view older than the local record would remove an edit made since.
  if (localEstLaBase(local, base)) return { action: 'appliquer' };
  return { action: 'conflit', conflit: { table, id, local, distant: { id, op_uuid: changement.op }, source: 'wifi', suppression: 'distant' } };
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
