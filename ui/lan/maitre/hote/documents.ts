// The documents the six LAN host commands answer, read defensively: the host returns JSON text,
// and anything unexpected gives the documented default rather than an exception.
import { etatServeurWifiInitial, type EtatServeurWifi } from '../etat-serveur';
import { estObjet, texte } from '../../../base/lecteurs';

export interface DocumentTirage {
  /**
   * The collaborators' queued changes as the server gives them (each read as a `Changement` when
   * applied; kept as given until then, so even one this device cannot apply is acknowledged).
   */
  mutations: Record<string, unknown>[];
  comptes_maj: Record<string, unknown>[] | null;
  invitations_maj: Record<string, unknown>[] | null;
  sessions?: unknown[];
  revision?: number;
  /** Accounts with refused sign-ins on the LAN server (see `lireTentatives`). */
  tentatives?: unknown[];
}

/** A host answer as a value: JSON text is parsed, anything else is taken as it is. */
export function valeurJson(reponse: unknown): unknown {
  if (typeof reponse !== 'string') return reponse;
  try {
    return JSON.parse(reponse);
  } catch {
    return undefined;
  }
}

const entierPositif = (v: unknown): v is number => typeof v === 'number' && Number.isSafeInteger(v) && v >= 0;

/** A status document over the default state: each key of the right type is taken. */
export function lireEtatServeur(reponse: unknown): EtatServeurWifi {
  const etat = etatServeurWifiInitial();
  const v = valeurJson(reponse);
  if (!estObjet(v)) return etat;
  if (typeof v.actif === 'boolean') etat.actif = v.actif;
  if (typeof v.ip === 'string') etat.ip = v.ip;
  if (entierPositif(v.port)) etat.port = v.port;
  if (typeof v.url_base === 'string') etat.url_base = v.url_base;
  if (Array.isArray(v.sessions)) etat.sessions = v.sessions;
  if (entierPositif(v.revision)) etat.revision = v.revision;
  if (typeof v.publication === 'string') etat.publication = v.publication;
  return etat;
}

/** A pull document; null when the answer is not one (the cycle then stops). */
export function lireTirage(reponse: unknown): DocumentTirage | null {
  const v = valeurJson(reponse);
  if (!estObjet(v)) return null;
  const listeObjets = (x: unknown) => (Array.isArray(x) ? x.filter(estObjet) : null);
  return {
    mutations: Array.isArray(v.mutations) ? v.mutations.filter(estObjet) : [],
    comptes_maj: listeObjets(v.comptes_maj),
    invitations_maj: listeObjets(v.invitations_maj),
    ...(Array.isArray(v.sessions) ? { sessions: v.sessions } : {}),
    ...(entierPositif(v.revision) ? { revision: v.revision } : {}),
    ...(Array.isArray(v.tentatives) ? { tentatives: v.tentatives } : {}),
  };
}

/** The publish answer {ok, revision}. */
/** A publish's answer; `publication` names the tables the server now holds ('' when it says nothing). */
export interface ReponsePublication {
  ok: boolean;
  revision: number;
  publication: string;
}

export function lirePublication(reponse: unknown): ReponsePublication {
  const v = valeurJson(reponse);
  if (!estObjet(v)) return { ok: false, revision: 0, publication: '' };
  return { ok: v.ok === true, revision: entierPositif(v.revision) ? v.revision : 0, publication: typeof v.publication === 'string' ? v.publication : '' };
}

/** A session of the status document, as the connected-devices table reads it. */
export interface SessionWifi {
  token: string;
  compte_id: string;
  identifiant: string;
  nom_complet: string;
  role: string;
  device_label: string;
  derniere_activite_ms: number;
}

export function lireSessions(sessions: readonly unknown[]): SessionWifi[] {
  return sessions.filter(estObjet).map((s) => ({
    token: texte(s.token),
    compte_id: texte(s.compte_id),
    identifiant: texte(s.identifiant),
    nom_complet: texte(s.nom_complet),
    role: texte(s.role),
    device_label: texte(s.device_label),
    derniere_activite_ms: typeof s.derniere_activite_ms === 'number' ? s.derniere_activite_ms : 0,
  }));
}

/** An account whose sign-ins were refused on the LAN server, as the pull document reports it. */
export interface TentativeConnexion {
  identifiant: string;
  echecs: number;
  /** The latest failing addresses, latest first (a few of them). */
  adresses: string[];
  /** Every distinct failing address, beyond those listed too. */
  nombreAdresses: number;
  dernierEchecMs: number;
  /** While the account is paused for devices it never signed in from; 0 otherwise. */
  suspenduJusquMs: number;
}

export function lireTentatives(tentatives: readonly unknown[]): TentativeConnexion[] {
  return tentatives.filter(estObjet).map((t) => ({
    identifiant: texte(t.identifiant),
    echecs: entierPositif(t.echecs) ? t.echecs : 0,
    adresses: Array.isArray(t.adresses) ? t.adresses.filter((a): a is string => typeof a === 'string') : [],
    nombreAdresses: entierPositif(t.nombre_adresses) ? t.nombre_adresses : 0,
    dernierEchecMs: entierPositif(t.dernier_echec_ms) ? t.dernier_echec_ms : 0,
    suspenduJusquMs: entierPositif(t.suspendu_jusqu_ms) ? t.suspendu_jusqu_ms : 0,
  }));
}
