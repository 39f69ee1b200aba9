// The sync package file: its name, its content, and a strict reading of a package from a file
// (checked whole before anything is written).
import { normaliserTombstones, TABLES_MODULES, type FicheModule, type TableModule, type Tombstone } from '../../records/db';
import { estObjet } from '../../base/lecteurs';

export const VERSION_FORMAT_PAQUET = 1;

export interface PaquetSync {
  version_format: number;
  appareil_emetteur: string;
  genere_le: string;
  tables: Record<string, FicheModule[]>;
  tombstones: Tombstone[];
}

/** A package that passed every check: module tables only, training records left out. */
export interface PaquetValide {
  tables: Map<TableModule, FicheModule[]>;
  tombstones: Tombstone[];
}

export class ErreurPaquet extends Error {
  override name = 'ErreurPaquet';
}

/** "sync-yqz-" + the time in milliseconds + ".json". */
export function nomFichierPaquet(maintenantMs: number = Date.now()): string {
  return `sync-yqz-${maintenantMs}.json`;
}

export const estFormation = (f: { est_formation?: unknown }): boolean => f.est_formation === true;

/** The package object; training records never leave the installation. */
export function construirePaquet(
  tables: ReadonlyMap<TableModule, readonly FicheModule[]>,
  tombstones: readonly Tombstone[],
  appareil: string,
  maintenant: Date = new Date(),
): PaquetSync {
  const parTable: Record<string, FicheModule[]> = {};
  for (const t of TABLES_MODULES) parTable[t] = (tables.get(t) ?? []).filter((f) => !estFormation(f));
  return {
    version_format: VERSION_FORMAT_PAQUET,
    appareil_emetteur: appareil,
    genere_le: maintenant.toISOString(),
    tables: parTable,
    tombstones: [...tombstones],
  };
}

/** Deletions that concern a module table and name a record. */
export function tombstonesDeModules(liste: readonly Tombstone[]): Tombstone[] {
  return liste.filter((t) => t.id !== '' && (TABLES_MODULES as readonly string[]).includes(t.table));
}

/** A version read from a file: absent counts as 1 later on; anything else must be a whole number. */
function versionAcceptable(v: unknown): boolean {
  return v === undefined || (typeof v === 'number' && Number.isSafeInteger(v) && v >= 0);
}

/**
 * Reads a parsed package. Refused (ErreurPaquet): not an object, a `tables` that is not an
 * object, a module table that is not a list, a record that is not an object with a non-empty
 * text id and a whole-number version, an id twice in one table, a tombstone list that is not a
 * list of markers with text `table` and `id`. Tables other than the module tables are ignored,
 * training records are dropped, and tombstones of other tables or without an id are ignored.
 */
export function lirePaquet(valeur: unknown): PaquetValide {
  if (!estObjet(valeur)) throw new ErreurPaquet('Paquet absent.');
  const tables = new Map<TableModule, FicheModule[]>();
  if (valeur.tables !== undefined) {
    if (!estObjet(valeur.tables)) throw new ErreurPaquet('Tables invalides.');
    for (const table of TABLES_MODULES) {
      const liste = valeur.tables[table];
      if (liste === undefined) continue;
      if (!Array.isArray(liste)) throw new ErreurPaquet(`Table ${table} : liste attendue.`);
      const vus = new Set<string>();
      const gardees: FicheModule[] = [];
      for (const fiche of liste as unknown[]) {
        if (!estObjet(fiche) || typeof fiche.id !== 'string' || fiche.id === '' || !versionAcceptable(fiche.version_enregistrement)) {
          throw new ErreurPaquet(`Table ${table} : fiche invalide.`);
        }
        if (vus.has(fiche.id)) throw new ErreurPaquet(`Table ${table} : identifiant en double.`);
        vus.add(fiche.id);
        if (!estFormation(fiche)) gardees.push(fiche as FicheModule);
      }
      tables.set(table, gardees);
    }
  }
  let tombstones: Tombstone[] = [];
  if (valeur.tombstones !== undefined) {
    const liste = valeur.tombstones;
    if (!Array.isArray(liste)) throw new ErreurPaquet('Suppressions invalides.');
    const normalisees = normaliserTombstones(liste);
    if (normalisees.length !== liste.length) throw new ErreurPaquet('Suppression invalide.');
    tombstones = tombstonesDeModules(normalisees);
  }
  return { tables, tombstones };
}
