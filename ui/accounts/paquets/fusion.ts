// The merge rules of a package import, free of storage: which local records the incoming
// deletions remove, and per table which records to add, to replace, or to show as conflicts.
import { cleTombstone, fusionnerTombstones, instantDe, memeContenuMetier, versionDe, type FicheModule, type Tombstone } from '../../records/db';
import type { ConflitSync } from '../conflits/types';

/**
 * Two versions a user would see as the same: equal business fields, both practice records or
 * neither (a practice copy must not hide the real record coming in). Dates, operation and sample
 * flag are technical.
 */
function memeVersionPourUtilisateur(a: FicheModule, b: FicheModule): boolean {
  return memeContenuMetier(a, b) && (a.est_formation === true) === (b.est_formation === true);
}

export interface ResultatFusion {
  ajoutes: FicheModule[];
  remplaces: FicheModule[];
  conflits: ConflitSync[];
  /** Local records kept as they are but for the earlier creation date the other side knew. */
  dates: FicheModule[];
}

/**
 * Merges the incoming records of `table` into the local ones: unknown id → added (unless a
 * local tombstone is later than the record's last change: deleted records do not come back);
 * higher version → replaced; same version with different business content → conflict; same
 * version and content (samples made on both sides, say) → the local one stays, with the earlier
 * creation date; else ignored.
 */
export function fusionnerTable(
  locales: readonly FicheModule[],
  entrantes: readonly FicheModule[],
  table: string,
  tombstones: readonly Tombstone[] = [],
): ResultatFusion {
  const parId = new Map<string, FicheModule>();
  for (const f of locales) parId.set(f.id, f);
  const supprimeLe = new Map<string, number>();
  for (const t of tombstones) if (t.table === table) supprimeLe.set(t.id, instantDe(t.deleted_at));
  const resultat: ResultatFusion = { ajoutes: [], remplaces: [], conflits: [], dates: [] };
  for (const entrante of entrantes) {
    const locale = parId.get(entrante.id);
    if (!locale) {
      const suppression = supprimeLe.get(entrante.id);
      if (suppression === undefined || instantDe(entrante.modifie_le) >= suppression) resultat.ajoutes.push(entrante);
      continue;
    }
    const vl = versionDe(locale);
    const ve = versionDe(entrante);
    if (ve > vl) resultat.remplaces.push(entrante);
    else if (ve === vl && !memeVersionPourUtilisateur(locale, entrante)) {
      resultat.conflits.push({ table, id: entrante.id, local: locale, distant: entrante, source: 'paquet' });
    } else if (ve === vl && instantDe(entrante.cree_le) < instantDe(locale.cree_le)) {
      resultat.dates.push({ ...locale, cree_le: entrante.cree_le });
    }
  }
  return resultat;
}

export interface PlanTombstones {
  /** Local records the deletions remove, as table and id. */
  supprimees: Pick<Tombstone, 'table' | 'id'>[];
  /** The incoming deletions kept (not older than the local record they name). */
  acceptees: Tombstone[];
  /** The local list once the accepted deletions are merged in. */
  liste: Tombstone[];
}

/**
 * Applies incoming deletions to the local records (looked up by table and id): a deletion older
 * than the local record's last change does not remove it and is not kept; the others remove the
 * record when there is one and join the local list (same pair replaced in place, last 2000 kept).
 */
export function planifierTombstones(
  entrantes: readonly Tombstone[],
  trouverLocale: (table: string, id: string) => FicheModule | undefined,
  listeLocale: readonly Tombstone[],
): PlanTombstones {
  const supprimees: Pick<Tombstone, 'table' | 'id'>[] = [];
  const acceptees: Tombstone[] = [];
  const dejaSupprimees = new Set<string>();
  for (const t of entrantes) {
    const locale = trouverLocale(t.table, t.id);
    if (locale && instantDe(locale.modifie_le) > instantDe(t.deleted_at)) continue;
    acceptees.push(t);
    const cle = cleTombstone(t);
    if (locale && !dejaSupprimees.has(cle)) {
      dejaSupprimees.add(cle);
      supprimees.push({ table: t.table, id: t.id });
    }
  }
  return { supprimees, acceptees, liste: acceptees.length > 0 ? fusionnerTombstones(listeLocale, acceptees) : [...listeLocale] };
}
