// Applying a checked package in one transaction: incoming deletions first, then the merge of
// each module table; the records are put as they are (no new version, no journal entry per
// record). A storage failure undoes everything.
import {
  lireEtEcrire,
  normaliserTombstones,
  TABLES_MODULES,
  type EcritureFiche,
  type FicheModule,
  type LectureLot,
  type TableModule,
  type Tombstone,
} from '../../records/db';
import type { ConflitSync } from '../conflits/types';
import { tombstonesDeModules, type PaquetValide } from './format';
import { fusionnerTable, planifierTombstones } from './fusion';

export interface BilanPaquet {
  ajoutes: number;
  remplaces: number;
  supprimes: number;
  conflits: ConflitSync[];
}

/** A failure of the database itself: the transaction was undone. */
export class ErreurStockagePaquet extends Error {
  override name = 'ErreurStockagePaquet';
  constructor(cause: unknown) {
    super(cause instanceof Error ? `${cause.name} : ${cause.message}` : String(cause), { cause });
  }
}

async function lireTables(l: LectureLot): Promise<Map<TableModule, Map<string, FicheModule>>> {
  const listes = await Promise.all(TABLES_MODULES.map((t) => l.fiches(t)));
  const tables = new Map<TableModule, Map<string, FicheModule>>();
  TABLES_MODULES.forEach((t, i) => tables.set(t, new Map(listes[i]!.map((f) => [String(f.id), f]))));
  return tables;
}

/**
 * Deletions, then per table (catalogue order) additions and replacements; conflicts are
 * returned for the user. A record that the package makes live again loses its tombstone, as a
 * record written through the ordinary write path does. Journals "SYNC_TOMBSTONES" when the
 * deletions removed at least one record.
 */
export async function appliquerPaquet(paquet: PaquetValide, utilisateur: string): Promise<BilanPaquet> {
  try {
    return await lireEtEcrire(TABLES_MODULES, async (l) => {
      const [tables, listeAvant] = await Promise.all([lireTables(l), l.tombstones()]);
      const plan = planifierTombstones(
        paquet.tombstones,
        (table, id) => tables.get(table as TableModule)?.get(id),
        listeAvant,
      );
      for (const { table, id } of plan.supprimees) tables.get(table as TableModule)?.delete(id);
      const bilan: BilanPaquet = { ajoutes: 0, remplaces: 0, supprimes: plan.supprimees.length, conflits: [] };
      const ecrire: EcritureFiche[] = [];
      for (const table of TABLES_MODULES) {
        const entrantes = paquet.tables.get(table);
        if (!entrantes) continue;
        const fusion = fusionnerTable([...tables.get(table)!.values()], entrantes, table, plan.liste);
        for (const fiche of [...fusion.ajoutes, ...fusion.remplaces, ...fusion.dates]) ecrire.push({ table, fiche });
        bilan.ajoutes += fusion.ajoutes.length;
        bilan.remplaces += fusion.remplaces.length;
        bilan.conflits.push(...fusion.conflits);
      }
      return {
        supprimer: plan.supprimees as { table: TableModule; id: string }[],
        tombstones: plan.acceptees,
        ecrire,
        journal: bilan.supprimes > 0 ? [{ utilisateur, action: 'SYNC_TOMBSTONES', cible: 'sync_locale', details: `nb=${bilan.supprimes}` }] : [],
        resultat: bilan,
      };
    });
  } catch (e) {
    throw new ErreurStockagePaquet(e);
  }
}

/**
 * Applies a tombstone list alone (deletions of another installation) and returns the number of
 * local records removed; same rules and one transaction as a package import.
 */
export async function appliquerTombstones(liste: readonly Tombstone[], utilisateur: string): Promise<number> {
  const bilan = await appliquerPaquet({ tables: new Map(), tombstones: tombstonesDeModules(normaliserTombstones(liste)) }, utilisateur);
  return bilan.supprimes;
}
