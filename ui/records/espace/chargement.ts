// Loading a module's records: the main device's snapshot on a collaborator device, the local
// database otherwise; most recently modified first.
import { estTableModule, lireFiches } from '../db';
import type { Fiche } from './liste';

const estFiche = (v: unknown): v is Fiche => v !== null && typeof v === 'object' && !Array.isArray(v);

/** Newest `modifie_le` first, comparing the texts; equal ones keep their order. */
export function ordonnerParModification(fiches: readonly Fiche[]): Fiche[] {
  const cle = (f: Fiche) => (typeof f.modifie_le === 'string' ? f.modifie_le : String(f.modifie_le ?? ''));
  return [...fiches].sort((a, b) => {
    const x = cle(a);
    const y = cle(b);
    return x < y ? 1 : x > y ? -1 : 0;
  });
}

/** The snapshot's list for the table, without practice records. */
export function fichesExternes(tables: Readonly<Record<string, unknown>> | undefined, table: string): Fiche[] {
  const liste = tables?.[table];
  if (!Array.isArray(liste)) return [];
  return ordonnerParModification(liste.filter((f): f is Fiche => estFiche(f) && f.est_formation !== true));
}

/** The local store's records whose training flag equals the mode (a missing flag is false). */
export async function fichesLocales(table: string, modeFormation: boolean): Promise<Fiche[]> {
  if (!estTableModule(table)) throw new Error(`Table inconnue : ${table}`);
  const toutes: unknown[] = await lireFiches(table);
  return ordonnerParModification(toutes.filter((f): f is Fiche => estFiche(f) && (f.est_formation === true) === modeFormation));
}
