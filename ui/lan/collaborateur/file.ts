// The offline queue's rules: adding an entry, laying the queue over the main device's tables,
// and what stays queued after a flush. Pure functions over plain data.
import { estObjet } from '../../base/lecteurs';
import { idCible, type Changement } from '../../records/formulaire/changement';

export type Tables = Record<string, unknown[]>;

/** Adds an entry at the end, dropping any older entry with the same `op_uuid`. */
export function ajouterAFile(file: readonly Changement[], entree: Changement): Changement[] {
  return [...file.filter((e) => e.op_uuid !== entree.op_uuid), entree];
}

/** The entries made by one account (an entry without owner belongs to nobody signed in). */
export function entreesDuCompte(file: readonly Changement[], compteId: string): Changement[] {
  return compteId ? file.filter((e) => e.compte_id === compteId) : [];
}

const idDe = (f: unknown): string => (estObjet(f) && typeof f.id === 'string' ? f.id : estObjet(f) && f.id != null ? String(f.id) : '');

/** One mutation applied to one list: an upsert replaces its record or goes first; a delete removes. */
export function appliquerMutation(liste: readonly unknown[], m: Changement): unknown[] {
  const id = idCible(m);
  if (m.type === 'upsert') {
    if (!m.record) return [...liste];
    const i = liste.findIndex((f) => idDe(f) === id);
    if (i < 0) return [m.record, ...liste];
    const copie = [...liste];
    copie[i] = m.record;
    return copie;
  }
  return id ? liste.filter((f) => idDe(f) !== id) : [...liste];
}

/** The tables with the mutations laid over them, in order; only the touched lists are copied. */
export function appliquerFile(tables: Readonly<Tables>, mutations: readonly Changement[]): Tables {
  const resultat: Tables = { ...tables };
  for (const m of mutations) resultat[m.table] = appliquerMutation(resultat[m.table] ?? [], m);
  return resultat;
}

/**
 * The module tables of a snapshot answer (each a copy, empty when absent; other tables dropped)
 * with the queued mutations laid over them.
 */
export function tablesDuSnapshot(recues: unknown, nomsTables: readonly string[], file: readonly Changement[]): Tables {
  const source = estObjet(recues) ? recues : {};
  const tables: Tables = {};
  for (const nom of nomsTables) {
    const liste = source[nom];
    tables[nom] = Array.isArray(liste) ? liste : [];
  }
  return appliquerFile(tables, file.filter((m) => nomsTables.includes(m.table)));
}

/**
 * What the stored queue keeps once a flush ends: every entry it did not settle, including those
 * added while it was waiting. The queue is read again at the end, never the copy it started with.
 */
export function fileApresVidage(stockee: readonly Changement[], reglees: ReadonlySet<string>): Changement[] {
  return stockee.filter((e) => !reglees.has(e.op_uuid));
}
