// What the main device answered, read in two steps: the wire (HTTP status and body) becomes the
// API's answer record, and that record becomes a tagged decision the collaborator client acts on.
// Pure: the fetches live in api.ts, the actions in the client's parts.
import type { ConflitWifi } from '../../accounts/conflits/types';
import { estObjet, texte } from '../../base/lecteurs';
import { idCible, type Changement } from '../../records/formulaire/changement';
import {
  ERREUR_MUTATION_CONFLIT,
  ERREUR_MUTATION_HORS_LIGNE,
  ERREUR_MUTATION_A_REESSAYER,
  ERREUR_MUTATION_REVOQUEE,
  ERREUR_MUTATION_ROLE,
  ERREUR_MUTATION_TROP_VOLUMINEUSE,
  ERREUR_RESEAU_SNAPSHOT,
  ERREUR_SNAPSHOT_REVOQUE,
} from './textes';

export type Reponse = Record<string, unknown>;

export interface ReponseSnapshot extends Reponse {
  ok?: boolean;
  revoque?: boolean;
  erreur?: string;
}

export interface ReponseMutation extends Reponse {
  ok?: boolean;
  revoque?: boolean;
  horsLigne?: boolean;
  /** The main device answered but could not take the change now (a server error, a full queue). */
  reessayer?: boolean;
  /** Refused for good, with the main device's reason (a role, a malformed change, a body too large). */
  refuse?: boolean;
  conflit?: boolean;
  current?: unknown;
  erreur?: string;
  record?: unknown;
}

/**
 * A snapshot answer with its raw text and its tag, so an unchanged answer can be recognised
 * without parsing; `inchange` when the server confirmed the tag sent (a bodiless 304).
 */
export type SnapshotBrut =
  | { etat: 'texte'; statut: number; texte: string; etiquette: string }
  | { etat: 'inchange' }
  | { etat: 'reseau' };

/** A change's answer as it came off the wire: status and body (undefined when unreadable), or no answer. */
export type EnvoiBrut = { statut: number; corps: Reponse | undefined } | { etat: 'reseau' };

/** A JSON object from a body text; a JSON value that is no object reads as `{}`, a broken text as undefined. */
export function lireJson(t: string): Reponse | undefined {
  try {
    const v: unknown = JSON.parse(t);
    return estObjet(v) ? v : {};
  } catch {
    return undefined;
  }
}

/** A snapshot answer read from its status and text. */
export function interpreterSnapshot(brut: SnapshotBrut): ReponseSnapshot {
  // `inchange` only answers a tag, which the callers laying an answer out never send.
  if (brut.etat !== 'texte') return { ok: false, erreur: ERREUR_RESEAU_SNAPSHOT };
  const corps = lireJson(brut.texte);
  if (brut.statut === 401 || brut.statut === 403) {
    return { ok: false, revoque: true, erreur: texte(corps?.erreur) || ERREUR_SNAPSHOT_REVOQUE };
  }
  return corps ?? { ok: false, erreur: ERREUR_RESEAU_SNAPSHOT };
}

/**
 * A change's answer read from its status and body. Only a refusal the main device explains (its
 * role check, a 400 with its reason, 413) is final; anything else it could not take (a server error, an
 * unreadable answer, an unknown status) leaves the change to be sent again.
 */
export function interpreterEnvoi(brut: EnvoiBrut): ReponseMutation {
  if ('etat' in brut) return { ok: false, horsLigne: true, erreur: ERREUR_MUTATION_HORS_LIGNE };
  const { statut, corps } = brut;
  const erreur = texte(corps?.erreur);
  if (statut === 401) return { ok: false, revoque: true, erreur: erreur || ERREUR_MUTATION_REVOQUEE };
  if (statut === 409 && corps?.current !== undefined) {
    return { ok: false, conflit: true, current: corps.current, revision: corps.revision, erreur: erreur || ERREUR_MUTATION_CONFLIT };
  }
  if (statut === 413) return { ok: false, refuse: true, erreur: erreur || ERREUR_MUTATION_TROP_VOLUMINEUSE };
  // The role check answers in JSON: a page of another server (no JSON) is no answer of the main device.
  if (statut === 403 && corps) return { ok: false, refuse: true, erreur: erreur || ERREUR_MUTATION_ROLE };
  if (statut === 400 && erreur) return { ok: false, refuse: true, erreur };
  // An unreadable answer from a reachable server: not delivered as far as we know.
  if (!corps) return { ok: false, horsLigne: true, erreur: ERREUR_MUTATION_HORS_LIGNE };
  if (statut >= 200 && statut < 300 && corps.ok === true) return corps;
  return { ok: false, reessayer: true, erreur: erreur || ERREUR_MUTATION_A_REESSAYER };
}

/**
 * What a sent change came to. `erreur` is the main device's own text ('' when it gave none); each
 * caller shows its own text in its place.
 */
export type DecisionEnvoi =
  /** The session is over: nothing more may be sent with this token. */
  | { issue: 'revoquee'; erreur: string }
  /** Not delivered as far as we know: the change may be sent again. */
  | { issue: 'hors-ligne' }
  /** The main device answered but could not keep it now: it is sent again later. */
  | { issue: 'reessayer'; erreur: string }
  /** The main device holds a newer version of the record. */
  | { issue: 'conflit'; conflit: ConflitWifi; erreur: string }
  /** Applied; `record` is the main device's copy when it sent one, else the record sent. */
  | { issue: 'acceptee'; record: Record<string, unknown> | undefined }
  /** Refused for good, with the main device's reason (role, malformed change, too large). */
  | { issue: 'refusee'; erreur: string };

export function decisionEnvoi(reponse: ReponseMutation, envoyee: Changement): DecisionEnvoi {
  const erreur = texte(reponse.erreur);
  if (reponse.revoque === true) return { issue: 'revoquee', erreur };
  if (reponse.horsLigne === true) return { issue: 'hors-ligne' };
  // A conflict needs both sides for the dialog: this device's change and the server's copy. The
  // change's own operation goes with it, so each change of one record stays its own conflict.
  if (reponse.conflit === true && reponse.current !== undefined) {
    const distant = estObjet(reponse.current) ? reponse.current : {};
    const id = idCible(envoyee);
    const conflit: ConflitWifi = envoyee.record
      ? { table: envoyee.table, id, local: { ...envoyee.record, op_uuid: envoyee.op_uuid }, distant, source: 'wifi' }
      : { table: envoyee.table, id, local: { id, op_uuid: envoyee.op_uuid }, distant, source: 'wifi', suppression: 'local' };
    return { issue: 'conflit', conflit, erreur };
  }
  if (reponse.ok === true) return { issue: 'acceptee', record: estObjet(reponse.record) ? reponse.record : envoyee.record };
  if (reponse.refuse === true) return { issue: 'refusee', erreur };
  return { issue: 'reessayer', erreur };
}

/** What a snapshot request came to (`erreur` as for a change). */
export type DecisionSnapshot =
  | { issue: 'revoquee'; erreur: string }
  /** No usable answer (network, unreadable, a server error): the data shown stays. */
  | { issue: 'hors-ligne'; erreur: string }
  | { issue: 'recue'; reponse: ReponseSnapshot };

export function decisionSnapshot(brut: SnapshotBrut): DecisionSnapshot {
  const reponse = interpreterSnapshot(brut);
  if (reponse.revoque === true) return { issue: 'revoquee', erreur: texte(reponse.erreur) };
  if (reponse.ok !== true) return { issue: 'hors-ligne', erreur: texte(reponse.erreur) };
  return { issue: 'recue', reponse };
}
