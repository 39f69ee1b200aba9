// Keeping the same objects when a refresh brings the same data, so the open list does not redraw
// every few seconds: records are compared by a cheap signature (id, version, operation id).
import { estObjet } from '../../base/lecteurs';
import type { Tables } from './file';

export function signatureFiche(f: unknown): string {
  if (!estObjet(f)) return JSON.stringify(f) ?? '';
  return `${String(f.id)}\u0000${String(f.version_enregistrement)}\u0000${String(f.op_uuid)}`;
}

function stabiliserListe(ancienne: readonly unknown[] | undefined, nouvelle: unknown[]): unknown[] {
  if (!ancienne) return nouvelle;
  if (ancienne.length === nouvelle.length && nouvelle.every((f, i) => f === ancienne[i] || signatureFiche(f) === signatureFiche(ancienne[i]))) {
    return ancienne as unknown[];
  }
  const parSignature = new Map<string, unknown>();
  for (const f of ancienne) parSignature.set(signatureFiche(f), f);
  return nouvelle.map((f) => parSignature.get(signatureFiche(f)) ?? f);
}

/** The new tables, reusing the old lists and records wherever their signatures are unchanged. */
export function stabiliserTables(anciennes: Readonly<Tables>, nouvelles: Tables): Tables {
  const resultat: Tables = {};
  let identiques = Object.keys(anciennes).length === Object.keys(nouvelles).length;
  for (const [nom, liste] of Object.entries(nouvelles)) {
    const stable = stabiliserListe(anciennes[nom], liste);
    resultat[nom] = stable;
    if (stable !== anciennes[nom]) identiques = false;
  }
  return identiques ? (anciennes as Tables) : resultat;
}

/** The same account object when nothing in it changed (watchers key on its id anyway). */
export function stabiliserObjet<T>(ancien: T, nouveau: T): T {
  return JSON.stringify(ancien) === JSON.stringify(nouveau) ? ancien : nouveau;
}
