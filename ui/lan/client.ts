// The collaborator client: the session on this device, the periodic refresh of the main device's
// data with the offline queue laid over it, the flush of that queue, and the write path that the
// workspace uses (`ecrireViaWifi`). It changes the controller's state through the signals it is
// given, so the shell decides where they live and tests can hold them alone.
import { batch, type Signal } from '@preact/signals';
import { genererUuid } from '../records/crypto';
import type { Compte } from '../records/db';
import type { ConflitWifi } from '../accounts/conflits/types';
import { interpreterSnapshot, type ApiWifi, type ReponseMutation } from './api';
import { ajouterAFile, appliquerFile, entreesDuCompte, fileApresVidage, retirerUpsertsFiche, tablesDuSnapshot, type Tables } from './file';
import { construireMutation, type Changement, type EntreeFile, type Mutation } from './mutation';
import { stabiliserObjet, stabiliserTables } from './signature';
import type { StockageCollaborateur } from './stockage';
import {
  ERREUR_MUTATION_REVOQUEE,
  MESSAGE_CONFLIT_HORS_LIGNE,
  MESSAGE_CONFLIT_REFUSE,
  MESSAGE_ECRITURE_CONFLIT,
  MESSAGE_ECRITURE_HORS_LIGNE,
  MESSAGE_ECRITURE_REFUSEE,
  MESSAGE_SESSION_INACTIVE,
  MESSAGE_SESSION_REVOQUEE_ECRITURE,
  MESSAGE_SESSION_REVOQUEE_RAFRAICHISSEMENT,
  messageOperationsRefusees,
} from './textes';
import { estObjet, texte } from '../base/lecteurs';

/** The conflict of a change the main device refused for its version: the server's copy when it sent one. */
function conflitWifi(table: string, local: Record<string, unknown>, courant: unknown): ConflitWifi {
  return { table, id: texte(local.id), local, distant: estObjet(courant) ? courant : {}, source: 'wifi' };
}

/** Period of the refresh (or flush, when changes wait) while a session is open. */
export const PERIODE_RAFRAICHISSEMENT_MS = 4000;
/** Accepted changes in a burst (a CSV import) lead to one refresh this long after the last one. */
export const DELAI_RAFRAICHISSEMENT_APRES_ECRITURE_MS = 300;

/** What `ecrireViaWifi` answers to the workspace. */
export interface ResultatEcritureWifi {
  ok: boolean;
  message?: string;
  record?: unknown;
  horsLigne?: boolean;
  conflit?: boolean;
}

export interface EtatClientWifi {
  jeton: Signal<string>;
  compte: Signal<Compte | null>;
  /** False while the LAN server cannot be reached. */
  connexion: Signal<boolean>;
  tables: Signal<Tables>;
  /** The signed-in account's queued changes. */
  file: Signal<readonly EntreeFile[]>;
  /** Changes queued on this browser by other accounts (kept, never sent by this one). */
  autresEnAttente: Signal<number>;
  /** The join screen's message once the session ends. */
  messageRejoindre: Signal<string>;
  /** A notice for the banner: queued changes refused by the main device. */
  avis: Signal<string>;
}

export interface DependancesClientWifi {
  etat: EtatClientWifi;
  api: ApiWifi;
  stockage: StockageCollaborateur;
  /** The module tables, in catalogue order. */
  nomsTables: readonly string[];
  adopterStructure(valeur: unknown): void;
  /** Queues version conflicts for the conflict dialog. */
  ajouterConflits(conflits: ConflitWifi[]): void;
  /** The records changed: recount (and let the open list reload). */
  donneesModifiees(): void;
  maintenant?: () => Date;
  uuid?: () => string;
  minuterie?: Minuterie;
}

export interface ClientWifi {
  /** Boot: reopen the session of the stored token; otherwise forget it. */
  restaurerSession(): Promise<void>;
  /** The join screen signed in: keep the session and load the data. */
  ouvrirSession(reponse: Record<string, unknown>): Promise<void>;
  /** Ends the session here and on the LAN server; the join screen shows the message. */
  deconnecter(message: string): Promise<void>;
  /** Ends the session here only (the LAN server already refused it). */
  terminerLocalement(message: string): void;
  rafraichirDonnees(): Promise<void>;
  viderFileHorsLigne(): Promise<void>;
  /** The banner's button and the timer: flush when changes wait, else refresh. */
  synchroniser(): Promise<void>;
  ecrireViaWifi(changement: Changement): Promise<ResultatEcritureWifi>;
  /** Settles a "wifi" conflict; `ok` false leaves the conflict open (with a message). */
  resoudreConflit(conflit: ConflitWifi, choix: 'local' | 'distant'): Promise<{ ok: boolean; message?: string }>;
  /** Arms the periodic refresh; returns the function that stops it. */
  demarrerMinuterie(): () => void;
}

/** The timers the client uses (a fake clock in tests). */
export interface Minuterie {
  setTimeout(fn: () => void, ms: number): unknown;
  clearTimeout(id: unknown): void;
  setInterval(fn: () => void, ms: number): unknown;
  clearInterval(id: unknown): void;
}

const minuterieGlobale: Minuterie = {
  setTimeout: (fn, ms) => globalThis.setTimeout(fn, ms),
  clearTimeout: (id) => globalThis.clearTimeout(id as ReturnType<typeof setTimeout>),
  setInterval: (fn, ms) => globalThis.setInterval(fn, ms),
  clearInterval: (id) => globalThis.clearInterval(id as ReturnType<typeof setInterval>),
};

function estCompte(v: unknown): v is Compte {
  return estObjet(v) && typeof v.id === 'string' && v.id !== '';
}

// The main device publishes every cycle and each publish bumps the revision, changes or not: the
// number at the head of the answer is left out when answers are compared.
const TETE_REVISION = /^\{"ok":true,"revision":\d+,/;

/**
 * A snapshot text from just after the revision at its head (the whole text if the head differs).
 * A slice, not a copy: the answer can weigh megabytes.
 */
export function sansRevision(texte: string): string {
  const tete = TETE_REVISION.exec(texte.slice(0, 48));
  return tete ? texte.slice(tete[0].length) : texte;
}

export function creerClientWifi(d: DependancesClientWifi): ClientWifi {
  const { etat, api, stockage, nomsTables } = d;
  const maintenant = d.maintenant ?? (() => new Date());
  const uuid = d.uuid ?? genererUuid;
  const horloge = d.minuterie ?? minuterieGlobale;

  // Bumped at every local change of what the shown tables are built from (accepted writes,
  // queue changes, end of session): a snapshot asked for before it may not hold that change.
  let generation = 0;
  // The last snapshot laid out: its text (without its revision), its tag, and the generation
  // then. While the generation holds, the tag is sent and the server may answer "unchanged"; an
  // answer that is the same but for the revision is not parsed either.
  let dernier: { texte: string; etiquette: string; generation: number } | null = null;
  let rafraichissement: Promise<void> | null = null;
  let rafraichirEncore = false;
  let envoisEnCours = 0;
  // Sends (flushes, writes, forced resends) one at a time, so queued changes leave in order.
  let chaine: Promise<unknown> = Promise.resolve();
  let rafraichissementDiffere: unknown;

  function enSerie<T>(tache: () => Promise<T>): Promise<T> {
    envoisEnCours++;
    const suite = chaine.then(tache, tache);
    chaine = suite.then(
      () => undefined,
      () => undefined,
    );
    return suite.finally(() => envoisEnCours--);
  }

  const compteId = () => etat.compte.peek()?.id ?? '';

  /** Publishes the stored queue: the account's entries and the count of the others'. */
  function publierFile(stockee: readonly EntreeFile[] = stockage.lireFile()): EntreeFile[] {
    const id = compteId();
    const miennes = entreesDuCompte(stockee, id);
    batch(() => {
      etat.file.value = miennes;
      etat.autresEnAttente.value = stockee.length - miennes.length;
    });
    return miennes;
  }

  function changerTables(tables: Tables): void {
    generation++;
    if (tables === etat.tables.peek()) return;
    etat.tables.value = tables;
    d.donneesModifiees();
  }

  function terminerLocalement(message: string): void {
    stockage.ecrireJeton('');
    generation++;
    dernier = null;
    derniereStructure = '';
    horloge.clearTimeout(rafraichissementDiffere);
    batch(() => {
      etat.jeton.value = '';
      etat.compte.value = null;
      etat.tables.value = {};
      etat.file.value = [];
      etat.avis.value = '';
      etat.messageRejoindre.value = message;
    });
  }

  // The identity is adopted only when it changed: a new object would redraw every screen using it.
  let derniereStructure = '';
  function adopterStructureSiChangee(v: unknown): void {
    if (v === undefined) return;
    const texteStructure = JSON.stringify(v);
    if (texteStructure === derniereStructure) return;
    derniereStructure = texteStructure;
    d.adopterStructure(v);
  }

  function adopterCompte(v: unknown): void {
    if (estCompte(v)) etat.compte.value = stabiliserObjet(etat.compte.peek(), v);
  }

  /** Lays a snapshot answer out: account, identity, tables with the account's queue over them. */
  function adopterSnapshot(a: Record<string, unknown>): void {
    batch(() => {
      etat.connexion.value = true;
      adopterStructureSiChangee(a.structure);
      adopterCompte(a.compte);
      if (a.tables !== undefined) {
        const miennes = publierFile();
        changerTables(stabiliserTables(etat.tables.peek(), tablesDuSnapshot(a.tables, nomsTables, miennes)));
      }
    });
  }

  async function unRafraichissement(): Promise<void> {
    const jeton = etat.jeton.peek();
    if (!jeton) return;
    const depart = generation;
    const etiquette = dernier && dernier.generation === generation ? dernier.etiquette : '';
    const brut = await api.lireSnapshotBrut(jeton, etiquette || undefined);
    if (etat.jeton.peek() !== jeton) return;
    if (brut.etat === 'inchange') {
      // Nothing new on the server; a change made here meanwhile asked for its own refresh.
      etat.connexion.value = true;
      return;
    }
    const texteComparable = brut.etat === 'texte' ? sansRevision(brut.texte) : '';
    if (brut.etat === 'texte' && brut.statut === 200 && dernier && texteComparable === dernier.texte && dernier.generation === generation) {
      etat.connexion.value = true;
      return;
    }
    const a = interpreterSnapshot(brut);
    if (a.revoque === true) {
      terminerLocalement(texte(a.erreur) || MESSAGE_SESSION_REVOQUEE_RAFRAICHISSEMENT);
      return;
    }
    if (a.ok !== true) {
      etat.connexion.value = false;
      return;
    }
    if (generation !== depart) {
      // A change was made here while the snapshot travelled: its tables may predate it. The
      // change asked for its own refresh; take only the connection, account and identity.
      adopterSnapshot({ ...a, tables: undefined });
      return;
    }
    adopterSnapshot(a);
    if (brut.etat === 'texte') dernier = { texte: texteComparable, etiquette: brut.etiquette, generation };
  }

  /** One refresh at a time; a request during one runs once more after it. */
  function rafraichirDonnees(): Promise<void> {
    if (rafraichissement) {
      rafraichirEncore = true;
      return rafraichissement;
    }
    rafraichissement = (async () => {
      try {
        do {
          rafraichirEncore = false;
          await unRafraichissement();
        } while (rafraichirEncore);
      } finally {
        rafraichissement = null;
      }
    })();
    return rafraichissement;
  }

  function rafraichirApresEcriture(): void {
    horloge.clearTimeout(rafraichissementDiffere);
    rafraichissementDiffere = horloge.setTimeout(() => void rafraichirDonnees(), DELAI_RAFRAICHISSEMENT_APRES_ECRITURE_MS);
  }

  function mettreEnFile(m: Mutation): void {
    const stockee = ajouterAFile(stockage.lireFile(), { ...m, compte_id: compteId() });
    stockage.ecrireFile(stockee);
    publierFile(stockee);
  }

  /** Sends the account's queued changes in order. Answers whether every one was settled. */
  async function vider(): Promise<'vide' | 'complet' | 'incomplet'> {
    const jeton = etat.jeton.peek();
    const id = compteId();
    const miennes = entreesDuCompte(stockage.lireFile(), id);
    if (!jeton || miennes.length === 0) return 'vide';
    const reglees = new Set<string>();
    const conflits: ConflitWifi[] = [];
    const refus: string[] = [];
    let complet = true;
    let revoque = '';
    for (const e of miennes) {
      const r = await api.envoyerMutation(jeton, e, false);
      if (etat.jeton.peek() !== jeton) {
        complet = false;
        break;
      }
      if (r.revoque === true) {
        revoque = texte(r.erreur) || ERREUR_MUTATION_REVOQUEE;
        complet = false;
        break;
      }
      if (r.horsLigne === true) {
        etat.connexion.value = false;
        complet = false;
        break;
      }
      reglees.add(e.op_uuid);
      if (r.conflit === true && r.current !== undefined && e.record) {
        conflits.push(conflitWifi(e.table, e.record, r.current));
      } else if (r.ok !== true) {
        refus.push(texte(r.erreur));
      } else {
        etat.connexion.value = true;
      }
    }
    if (reglees.size > 0) {
      // Re-read: entries queued meanwhile (this tab or another) stay.
      const reste = fileApresVidage(stockage.lireFile(), reglees);
      stockage.ecrireFile(reste);
      generation++;
      if (!revoque) publierFile(reste);
    }
    if (conflits.length > 0) d.ajouterConflits(conflits);
    if (refus.length > 0) etat.avis.value = messageOperationsRefusees(refus.length, refus.find((t) => t) ?? '');
    if (revoque) terminerLocalement(revoque);
    return complet ? 'complet' : 'incomplet';
  }

  async function viderFileHorsLigne(): Promise<void> {
    const issue = await enSerie(vider);
    if (issue === 'complet') await rafraichirDonnees();
  }

  function appliquerLocalement(m: Mutation): void {
    changerTables(appliquerFile(etat.tables.peek(), [m]));
  }

  async function envoyer(changement: Changement): Promise<ResultatEcritureWifi> {
    const jeton = etat.jeton.peek();
    if (!jeton) return { ok: false, message: MESSAGE_SESSION_INACTIVE };
    const m = construireMutation(changement, maintenant(), uuid);
    // Changes already waiting leave first, so the main device sees them in the order made.
    let r: ReponseMutation;
    if (entreesDuCompte(stockage.lireFile(), compteId()).length > 0 && (await vider()) !== 'complet') {
      if (!etat.jeton.peek()) return { ok: false, message: MESSAGE_SESSION_INACTIVE };
      r = { ok: false, horsLigne: true };
    } else {
      r = await api.envoyerMutation(jeton, m, false);
    }
    if (r.revoque === true) {
      terminerLocalement(texte(r.erreur) || MESSAGE_SESSION_REVOQUEE_ECRITURE);
      return { ok: false, message: texte(r.erreur) || MESSAGE_SESSION_REVOQUEE_ECRITURE };
    }
    if (r.horsLigne === true) {
      etat.connexion.value = false;
      mettreEnFile(m);
      appliquerLocalement(m);
      return { ok: true, horsLigne: true, record: m.record, message: MESSAGE_ECRITURE_HORS_LIGNE };
    }
    if (r.conflit === true && r.current !== undefined && m.record) {
      d.ajouterConflits([conflitWifi(m.table, m.record, r.current)]);
      return { ok: false, conflit: true, message: MESSAGE_ECRITURE_CONFLIT };
    }
    if (r.ok === true) {
      etat.connexion.value = true;
      const record = estObjet(r.record) ? r.record : m.record;
      // Shown at once; one refresh after the last change of a burst confirms it.
      appliquerLocalement(m.type === 'upsert' ? { ...m, record } : m);
      rafraichirApresEcriture();
      return { ok: true, record };
    }
    return { ok: false, message: texte(r.erreur) || MESSAGE_ECRITURE_REFUSEE };
  }

  async function resoudre(conflit: ConflitWifi, choix: 'local' | 'distant'): Promise<{ ok: boolean; message?: string }> {
    const jeton = etat.jeton.peek();
    if (!jeton) return { ok: false, message: MESSAGE_SESSION_INACTIVE };
    if (choix === 'local') {
      const { distant } = conflit;
      const m: Mutation = { op_uuid: uuid(), type: 'upsert', table: conflit.table, record: conflit.local, cree_le: maintenant().toISOString() };
      if (typeof distant.version_enregistrement === 'number') m.base_version = distant.version_enregistrement;
      const r = await api.envoyerMutation(jeton, m, true);
      if (r.revoque === true) {
        terminerLocalement(texte(r.erreur) || MESSAGE_SESSION_REVOQUEE_ECRITURE);
        return { ok: false, message: texte(r.erreur) || MESSAGE_SESSION_REVOQUEE_ECRITURE };
      }
      if (r.horsLigne === true) {
        etat.connexion.value = false;
        return { ok: false, message: MESSAGE_CONFLIT_HORS_LIGNE };
      }
      if (r.ok !== true) return { ok: false, message: texte(r.erreur) || MESSAGE_CONFLIT_REFUSE };
    }
    const reste = retirerUpsertsFiche(stockage.lireFile(), compteId(), conflit.table, conflit.id);
    stockage.ecrireFile(reste);
    publierFile(reste);
    generation++;
    return { ok: true };
  }

  const client: ClientWifi = {
    async restaurerSession() {
      const jeton = stockage.lireJeton();
      if (!jeton) return;
      const brut = await api.lireSnapshotBrut(jeton);
      const a = interpreterSnapshot(brut);
      if (a.ok === true && estCompte(a.compte)) {
        batch(() => {
          etat.jeton.value = jeton;
          etat.compte.value = a.compte as Compte;
          etat.messageRejoindre.value = '';
          adopterSnapshot(a);
        });
        if (brut.etat === 'texte') dernier = { texte: sansRevision(brut.texte), etiquette: brut.etiquette, generation };
        return;
      }
      stockage.ecrireJeton('');
      if (texte(a.erreur)) etat.messageRejoindre.value = texte(a.erreur);
    },

    async ouvrirSession(reponse) {
      const jeton = texte(reponse.token);
      if (!jeton || !estCompte(reponse.compte)) return;
      stockage.ecrireJeton(jeton);
      dernier = null;
      batch(() => {
        etat.jeton.value = jeton;
        etat.compte.value = reponse.compte as Compte;
        etat.messageRejoindre.value = '';
        etat.avis.value = '';
        etat.connexion.value = true;
        adopterStructureSiChangee(reponse.structure);
        publierFile();
      });
      await client.synchroniser();
    },

    async deconnecter(message) {
      const jeton = etat.jeton.peek() || stockage.lireJeton();
      terminerLocalement(message);
      if (jeton) await api.deconnecter(jeton);
    },

    terminerLocalement,
    rafraichirDonnees,
    viderFileHorsLigne,

    async synchroniser() {
      if (entreesDuCompte(stockage.lireFile(), compteId()).length > 0) await viderFileHorsLigne();
      else await rafraichirDonnees();
    },

    ecrireViaWifi: (changement) => enSerie(() => envoyer(changement)),

    resoudreConflit: (conflit, choix) =>
      enSerie(() => resoudre(conflit, choix)).then(async (r) => {
        if (r.ok) await rafraichirDonnees();
        return r;
      }),

    demarrerMinuterie() {
      const id = horloge.setInterval(() => {
        // The timer never stacks work: a send or a refresh still waiting skips this beat.
        if (envoisEnCours > 0 || rafraichissement) return;
        void client.synchroniser();
      }, PERIODE_RAFRAICHISSEMENT_MS);
      return () => {
        horloge.clearInterval(id);
        horloge.clearTimeout(rafraichissementDiffere);
      };
    },
  };
  return client;
}
