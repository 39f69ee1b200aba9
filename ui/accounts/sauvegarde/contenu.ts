// The backup's plaintext: built from the database for an export, checked whole before a restore.
import { appConfig } from '../../../config/app-config';
import { lireFiches, TABLES_MODULES, type FicheModule, type TableModule } from '../../records/db';
import { normaliserStructure } from './structure';
import { estObjet } from '../../base/lecteurs';

/** `application`, `exporte_le`, `structure`, then one list per module table in catalogue order. */
export interface ContenuSauvegarde {
  application: string;
  exporte_le: string;
  structure: unknown;
  [table: string]: unknown;
}

/** A plaintext that passed every check: the tables it holds and its normalised identity. */
export interface ContenuValide {
  tables: Map<TableModule, FicheModule[]>;
  structure?: Record<string, unknown>;
}

export class ErreurContenu extends Error {
  override name = 'ErreurContenu';
}

/** Every record of every module table (training and sample records included). */
export async function construireContenuSauvegarde(structure: unknown, maintenant: Date = new Date()): Promise<ContenuSauvegarde> {
  const tables = await Promise.all(TABLES_MODULES.map((t) => lireFiches(t)));
  const contenu: ContenuSauvegarde = {
    application: appConfig.identifier,
    exporte_le: maintenant.toISOString(),
    structure,
  };
  TABLES_MODULES.forEach((t, i) => {
    contenu[t] = tables[i];
  });
  return contenu;
}

/**
 * Checks a decrypted plaintext before anything is written: each module table present is a list
 * of objects with a non-empty text `id`, no id twice; the identity is normalised. Tables that
 * are absent stay untouched by the restore.
 */
export function validerContenuSauvegarde(valeur: unknown): ContenuValide {
  if (!estObjet(valeur)) throw new ErreurContenu('Contenu de sauvegarde absent.');
  const tables = new Map<TableModule, FicheModule[]>();
  for (const table of TABLES_MODULES) {
    const liste = valeur[table];
    if (liste === undefined) continue;
    if (!Array.isArray(liste)) throw new ErreurContenu(`Table ${table} : liste attendue.`);
    const vus = new Set<string>();
    for (const fiche of liste as unknown[]) {
      if (!estObjet(fiche) || typeof fiche.id !== 'string' || fiche.id === '') {
        throw new ErreurContenu(`Table ${table} : fiche sans identifiant.`);
      }
      if (vus.has(fiche.id)) throw new ErreurContenu(`Table ${table} : identifiant en double.`);
      vus.add(fiche.id);
    }
    tables.set(table, liste as FicheModule[]);
  }
  const structure = normaliserStructure(valeur.structure);
  return structure ? { tables, structure } : { tables };
}
