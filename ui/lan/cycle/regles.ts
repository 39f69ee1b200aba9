// Pure rules of the synchronisation cycle: the kept batch of pulled changes, what each pulled
// entry means, the part of a pulled account the main device takes, and the conflict test.
import type { Compte } from '../../records/db';
import { estTableModule, type TableModule } from '../../records/db';
import type { DocumentTirage, MutationTiree } from '../hote/documents';

/** `meta` key of the pulled changes not applied yet (they survive a failed cycle or a closed window). */
export const CLE_EN_ATTENTE = 'synchro_wifi_en_attente';
/** User name of a pulled change that names nobody. */
export const UTILISATEUR_PAR_DEFAUT = 'collab_wifi';

export interface LotEnAttente {
  mutations: MutationTiree[];
  comptes_maj: Record<string, unknown>[] | null;
  invitations_maj: Record<string, unknown>[] | null;
}

export const lotVide = (): LotEnAttente => ({ mutations: [], comptes_maj: null, invitations_maj: null });

export function lotEstVide(lot: LotEnAttente): boolean {
  return lot.mutations.length === 0 && lot.comptes_maj === null && lot.invitations_maj === null;
}

/** A stored value read as a batch (anything unreadable is an empty batch). */
export function normaliserLot(valeur: unknown): LotEnAttente {
  if (!valeur || typeof valeur !== 'object' || Array.isArray(valeur)) return lotVide();
  const v = valeur as Record<string, unknown>;
  const liste = (x: unknown) => (Array.isArray(x) ? (x.filter((e) => !!e && typeof e === 'object') as Record<string, unknown>[]) : null);
  return { mutations: liste(v.mutations) ?? [], comptes_maj: liste(v.comptes_maj), invitations_maj: liste(v.invitations_maj) };
}

/**
 * A new pull added to what is still waiting: changes queue after the older ones; a newer
 * account or invitation list replaces the older one entry by entry (the server sends its whole
 * list, so the newer one already holds every earlier change).
 */
export function ajouterTirage(lot: LotEnAttente, tirage: DocumentTirage): LotEnAttente {
  return {
    mutations: [...lot.mutations, ...tirage.mutations],
    comptes_maj: tirage.comptes_maj && tirage.comptes_maj.length > 0 ? tirage.comptes_maj : lot.comptes_maj,
    invitations_maj: tirage.invitations_maj ?? lot.invitations_maj,
  };
}

export type Changement =
  | { type: 'upsert'; table: TableModule; id: string; fiche: Record<string, unknown>; utilisateur: string }
  | { type: 'delete'; table: TableModule; id: string; utilisateur: string }
  | { type: 'ignore' };

const texte = (v: unknown): string => (typeof v === 'string' ? v : typeof v === 'number' ? String(v) : '');

/** What a pulled entry asks; an unknown table, a missing id or record, another type: nothing. */
export function lireChangement(m: MutationTiree): Changement {
  if (!m || typeof m !== 'object' || !estTableModule(m.table)) return { type: 'ignore' };
  const utilisateur = texte(m.utilisateur) || UTILISATEUR_PAR_DEFAUT;
  if (m.type === 'upsert') {
    const fiche = m.record;
    if (!fiche || typeof fiche !== 'object' || Array.isArray(fiche)) return { type: 'ignore' };
    const id = texte(fiche.id);
    return id ? { type: 'upsert', table: m.table, id, fiche, utilisateur } : { type: 'ignore' };
  }
  if (m.type === 'delete') {
    const id = texte(m.id);
    return id ? { type: 'delete', table: m.table, id, utilisateur } : { type: 'ignore' };
  }
  return { type: 'ignore' };
}

/**
 * Whether a collaborator's change would overwrite a local edit made since the last publish.
 * `opPubliee` is the record's `op_uuid` in the last publish ('' when it was not there, null
 * when nothing was published since the page loaded). Without that knowledge the versions decide:
 * the server numbers a change above the version it was based on, so a local version as high
 * as the pulled one means the local record moved on too.
 */
export function estConflit(local: Record<string, unknown> | undefined, distant: Record<string, unknown>, opPubliee: string | null): boolean {
  if (!local) return false;
  if (local.op_uuid === distant.op_uuid) return false;
  if (opPubliee !== null) return opPubliee !== '' && local.op_uuid !== opPubliee;
  const version = (v: unknown) => (typeof v === 'number' && Number.isFinite(v) ? v : 0);
  return version(local.version_enregistrement) >= version(distant.version_enregistrement);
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
