// The collaborator's session as this device shows it: token, account, the main device's tables
// with the account's queue laid over them, the queue counts and the messages. Every write the
// client makes to its signals goes through here, so each one also tells the snapshot cache.
import { batch, type Signal } from '@preact/signals';
import type { Compte } from '../../records/db';
import { estObjet } from '../../base/lecteurs';
import type { CacheSnapshot } from './cache-snapshot';
import { appliquerFile, entreesDuCompte, tablesDuSnapshot, type Tables } from './file';
import type { Changement } from '../../records/formulaire/changement';
import { stabiliserObjet, stabiliserTables } from './signature';
import type { StockageCollaborateur } from './stockage';

export interface EtatClientWifi {
  jeton: Signal<string>;
  compte: Signal<Compte | null>;
  /** False while the LAN server cannot be reached. */
  connexion: Signal<boolean>;
  tables: Signal<Tables>;
  /** The signed-in account's queued changes. */
  file: Signal<readonly Changement[]>;
  /** Changes queued on this browser by other accounts (kept, never sent by this one). */
  autresEnAttente: Signal<number>;
  /** The join screen's message once the session ends. */
  messageRejoindre: Signal<string>;
  /** A notice for the banner: queued changes refused by the main device. */
  avis: Signal<string>;
}

export interface DependancesSessionLocale {
  etat: EtatClientWifi;
  stockage: StockageCollaborateur;
  /** The module tables, in catalogue order. */
  nomsTables: readonly string[];
  adopterStructure(valeur: unknown): void;
  /** The records changed: recount (and let the open list reload). */
  donneesModifiees(): void;
}

export interface SessionLocale {
  /** The signed-in account's id ('' when none). */
  compteId(): string;
  /** Publishes the stored queue: the account's entries and the count of the others'. */
  publierFile(stockee?: readonly Changement[]): Changement[];
  /** Lays one change over the shown tables (shown before the main device confirms it). */
  appliquerLocalement(m: Changement): void;
  /** Lays a snapshot answer out: account, identity, tables with the account's queue over them. */
  adopterSnapshot(a: Record<string, unknown>): void;
  /** The join screen signed in with this token and account. */
  ouvrir(jeton: string, compte: Compte, structure: unknown): void;
  /** The session restored at boot from its stored token and a first snapshot. */
  reprendre(jeton: string, compte: Compte, snapshot: Record<string, unknown>): void;
  /** Ends the session on this device; the join screen shows the message. */
  terminer(message: string): void;
}

export function estCompte(v: unknown): v is Compte {
  return estObjet(v) && typeof v.id === 'string' && v.id !== '';
}

export function creerSessionLocale(d: DependancesSessionLocale, cache: CacheSnapshot): SessionLocale {
  const { etat, stockage, nomsTables } = d;
  const compteId = () => etat.compte.peek()?.id ?? '';

  function publierFile(stockee: readonly Changement[] = stockage.lireFile()): Changement[] {
    const miennes = entreesDuCompte(stockee, compteId());
    batch(() => {
      etat.file.value = miennes;
      etat.autresEnAttente.value = stockee.length - miennes.length;
    });
    return miennes;
  }

  function changerTables(tables: Tables): void {
    cache.changementLocal();
    if (tables === etat.tables.peek()) return;
    etat.tables.value = tables;
    d.donneesModifiees();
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

  function adopterSnapshot(a: Record<string, unknown>): void {
    batch(() => {
      etat.connexion.value = true;
      adopterStructureSiChangee(a.structure);
      if (estCompte(a.compte)) etat.compte.value = stabiliserObjet(etat.compte.peek(), a.compte);
      if (a.tables !== undefined) {
        const miennes = publierFile();
        changerTables(stabiliserTables(etat.tables.peek(), tablesDuSnapshot(a.tables, nomsTables, miennes)));
      }
    });
  }

  return {
    compteId,
    publierFile,
    adopterSnapshot,
    appliquerLocalement: (m) => changerTables(appliquerFile(etat.tables.peek(), [m])),

    ouvrir(jeton, compte, structure) {
      stockage.ecrireJeton(jeton);
      cache.oublier();
      batch(() => {
        etat.jeton.value = jeton;
        etat.compte.value = compte;
        etat.messageRejoindre.value = '';
        etat.avis.value = '';
        etat.connexion.value = true;
        adopterStructureSiChangee(structure);
        publierFile();
      });
    },

    reprendre(jeton, compte, snapshot) {
      batch(() => {
        etat.jeton.value = jeton;
        etat.compte.value = compte;
        etat.messageRejoindre.value = '';
        adopterSnapshot(snapshot);
      });
    },

    terminer(message) {
      stockage.ecrireJeton('');
      cache.changementLocal();
      cache.oublier();
      derniereStructure = '';
      batch(() => {
        etat.jeton.value = '';
        etat.compte.value = null;
        etat.tables.value = {};
        etat.file.value = [];
        etat.avis.value = '';
        etat.messageRejoindre.value = message;
      });
    },
  };
}
