// Loading a module's records: the main device's snapshot on a collaborator device, the local
// database otherwise; most recently modified first. A module's first screenful can come first,
// read by id from its kept summary (premier-ecran.ts).
import { estTableModule, lireFichesDatees, lireFichesParIds, type TableModule } from '../db';
import { ordonnerParModification, type Fiche } from './liste';
import { premieresLignes, type ResumePremierEcran } from './premier-ecran';

const estFiche = (v: unknown): v is Fiche => v !== null && typeof v === 'object' && !Array.isArray(v);

export { ordonnerParModification };

/** The snapshot's list for the table, without practice records. */
export function fichesExternes(tables: Readonly<Record<string, unknown>> | undefined, table: string): Fiche[] {
  const liste = tables?.[table];
  if (!Array.isArray(liste)) return [];
  return ordonnerParModification(liste.filter((f): f is Fiche => estFiche(f) && f.est_formation !== true));
}

function verifierTable(table: string): TableModule {
  if (!estTableModule(table)) throw new Error(`Table inconnue : ${table}`);
  return table;
}

/**
 * The local store's records whose training flag equals the mode (a missing flag is false), in the
 * store's order (not yet by modification: a large module's first rows need not wait for that
 * sort), with the store's generation when they were read (undefined when none could be kept).
 */
export async function fichesLocalesDatees(table: string, modeFormation: boolean): Promise<{ fiches: Fiche[]; generation?: string }> {
  const lues = await lireFichesDatees(verifierTable(table));
  const toutes: unknown[] = lues.fiches;
  const fiches = toutes.filter((f): f is Fiche => estFiche(f) && (f.est_formation === true) === modeFormation);
  return { fiches, generation: lues.generation };
}

/** The same records, most recently modified first. */
export async function fichesLocales(table: string, modeFormation: boolean): Promise<Fiche[]> {
  return ordonnerParModification((await fichesLocalesDatees(table, modeFormation)).fiches);
}

/** The first rows a summary names, or undefined when the store changed since it was kept. */
export async function premieresFichesLocales(table: string, resume: ResumePremierEcran): Promise<Fiche[] | undefined> {
  const lues = await lireFichesParIds(verifierTable(table), resume.ids);
  if (lues.generation === undefined || lues.generation !== resume.generation) return undefined;
  return premieresLignes(resume, lues.fiches);
}

/** The real records of a table as this device sees them: the snapshot's on a collaborator device, else the local store's. */
export function fichesVisibles(table: string, tablesExternes: Readonly<Record<string, unknown>> | undefined): Promise<Fiche[]> {
  return tablesExternes ? Promise.resolve(fichesExternes(tablesExternes, table)) : fichesLocales(table, false);
}
