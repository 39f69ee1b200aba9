// The field-by-field comparison the conflict dialog shows: pure, so it is checked with tables.
import { moduleParTable } from '../../records/catalogue';
import { CLES_META_FICHE } from '../../records/db';
import { VALEUR_SUPPRIMEE } from './textes';
import type { ConflitSync } from './types';

export interface LigneComparaison {
  cle: string;
  libelle: string;
  local: string;
  distant: string;
  differe: boolean;
}

export const ABSENT = '—';

/** A value as the user reads it: text as is, "—" when absent, anything else as JSON. */
export function texteValeur(v: unknown): string {
  if (v === undefined || v === null) return ABSENT;
  if (typeof v === 'string') return v;
  return JSON.stringify(v) ?? ABSENT;
}

const META: ReadonlySet<string> = new Set(CLES_META_FICHE);

/** One row per field in either record (local order first), metadata left out; a deleted side reads "supprimée". */
export function lignesComparaison(c: Pick<ConflitSync, 'table' | 'local' | 'distant' | 'suppression'>): LigneComparaison[] {
  const module = moduleParTable(c.table);
  const cles: string[] = [];
  const vues = new Set<string>();
  for (const cle of [...Object.keys(c.local ?? {}), ...Object.keys(c.distant ?? {})]) {
    if (META.has(cle) || vues.has(cle)) continue;
    vues.add(cle);
    cles.push(cle);
  }
  return cles.map((cle) => {
    const local = c.suppression === 'local' ? VALEUR_SUPPRIMEE : texteValeur(c.local?.[cle]);
    const distant = c.suppression === 'distant' ? VALEUR_SUPPRIMEE : texteValeur(c.distant?.[cle]);
    return { cle, libelle: module?.champs.find((ch) => ch.cle === cle)?.libelle ?? cle, local, distant, differe: local !== distant };
  });
}

/** The version a column header shows: 1 when absent. */
export function versionAffichee(f: Record<string, unknown> | undefined): number {
  const v = f?.version_enregistrement;
  return typeof v === 'number' && Number.isFinite(v) ? v : 1;
}

export function nomModule(table: string): string {
  return moduleParTable(table)?.nom ?? table;
}
