// The snapshot document the main device publishes: identity, accounts, invitations, the five
// module tables without practice records, and the tombstones. The tables part is the heavy one:
// it is read and serialised again only when records may have changed (see `CacheTables`).
import { revisionDonnees } from '../../base/donnees';
import { invitationsConnues, invitationsPubliees, normaliserInvitations, CLE_INVITATIONS } from '../../accounts/invitations';
import { TABLES_MODULES, lireComptes, lireMeta, lireModulesEtTombstones, lireParametre } from '../../records/db';
import { lireDerniereEntree } from '../../records/journal';
import { structure as structureCourante } from '../../records/structure/etat';
import { NOM_PRODUIT, VERSION_PRODUIT } from '../../base/produit';
import { CLE_STRUCTURE, fusionnerStructure } from '../../records/structure/structure';

/** The interface's package identifier, as the database name and the LAN server's state folder use it. */
export const IDENTIFIANT_PAQUET = 'com.quorix.reclamia';
/** Even when nothing seems to have changed, the tables are read again after this many reuses. */
const REUTILISATIONS_MAX = 14;


interface CacheTables {
  marqueur: string;
  json: string;
  reutilisations: number;
  /** The LAN server has received these tables (a publish carrying them succeeded). */
  envoye: boolean;
}

export interface OptionsSnapshot {
  /**
   * Leave out `tables` and `tombstones` when they are those the server already received and
   * nothing changed since: the server then keeps its tables (with the changes it accepted
   * after the pull) and its revision still grows. The cycle asks for this only when its pull
   * brought no change.
   */
  omettreTablesInchangees?: boolean;
}

let cache: CacheTables | null = null;
/** Forget the cached tables (tests, and after a restore that replaced everything). */
export function oublierCacheSnapshot(): void {
  cache = null;
}

async function derniereEntreeJournal(): Promise<string> {
  return (await lireDerniereEntree())?.hash_courant ?? '';
}

/**
 * Every record write outside practice mode appends a journal entry, and every other change of
 * records raises the "data changed" signal: together they say whether the tables may differ.
 */
async function marqueurDonnees(): Promise<string> {
  return `${revisionDonnees.peek()}|${await derniereEntreeJournal()}`;
}

async function lireTablesJson(): Promise<string> {
  const { tables, tombstones } = await lireModulesEtTombstones();
  const objet: Record<string, unknown[]> = {};
  for (const table of TABLES_MODULES) objet[table] = tables.get(table)!.filter((f) => f.est_formation !== true);
  return `"tables":${JSON.stringify(objet)},"tombstones":${JSON.stringify(tombstones)}`;
}

/** The tables part of the document, or '' when it may be left out. */
async function partieTables(omettre: boolean): Promise<string> {
  const marqueur = await marqueurDonnees();
  if (cache && cache.marqueur === marqueur && cache.reutilisations < REUTILISATIONS_MAX) {
    cache.reutilisations++;
    return omettre && cache.envoye ? '' : cache.json;
  }
  const json = await lireTablesJson();
  // The marker is taken before reading: a write during the read changes it for the next cycle.
  cache = { marqueur, json, reutilisations: 0, envoye: false };
  return json;
}

/** Called once a publish of the last built snapshot succeeded. */
export function snapshotEnvoye(): void {
  if (cache) cache.envoye = true;
}

async function structurePubliee(): Promise<unknown> {
  try {
    const valeur = await lireParametre(CLE_STRUCTURE);
    return valeur !== undefined ? fusionnerStructure(valeur) : structureCourante.peek();
  } catch {
    return structureCourante.peek();
  }
}

async function invitationsAPublier(): Promise<unknown[]> {
  const stockee = await lireMeta(CLE_INVITATIONS);
  return invitationsPubliees(Array.isArray(stockee) ? normaliserInvitations(stockee) : invitationsConnues());
}

/** `construireSnapshot`: the snapshot document as JSON text. */
export async function construireSnapshot(options: OptionsSnapshot = {}): Promise<string> {
  const [structure, comptes, invitations, tables] = await Promise.all([
    structurePubliee(),
    lireComptes(),
    invitationsAPublier(),
    partieTables(options.omettreTablesInchangees === true),
  ]);
  const entete = JSON.stringify({
    app_nom: NOM_PRODUIT,
    app_version: VERSION_PRODUIT,
    identifiant_paquet: IDENTIFIANT_PAQUET,
    structure,
    comptes,
    invitations,
  });
  return tables === '' ? entete : `${entete.slice(0, -1)},${tables}}`;
}
