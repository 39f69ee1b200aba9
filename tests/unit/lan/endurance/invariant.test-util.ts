// What the soak test checks at the end: every change any device was told was saved is in the main
// device's data, superseded by a later change made on top of it, waiting in a conflict, or settled
// by a person in the conflict dialog. Pure: it reads what the scenario recorded.

/** A change a device said was saved. */
export interface ChangementDit {
  appareil: string;
  type: 'upsert' | 'delete';
  id: string;
  /** The change's operation (a delete by the main device has one of the scenario's own). */
  op: string;
  /** Operations of the versions it was made on top of (none for a creation). */
  bases: string[];
}

/** A conflict as a device keeps it: the operations of both sides, and the record. */
export interface ConflitVu {
  id: string;
  ops: string[];
  /** One side is a deletion of the record. */
  suppression: boolean;
}

export interface EtatFinal {
  /** The main device's records: id → `op_uuid`. */
  fiches: ReadonlyMap<string, string>;
  /** Conflicts still waiting, on any device. */
  enAttente: readonly ConflitVu[];
  /** Conflicts a person settled, on any device. */
  regles: readonly ConflitVu[];
}

export interface Verdict {
  /** The changes nothing accounts for. */
  perdus: ChangementDit[];
  dansLesDonnees: number;
  remplaces: number;
  enConflit: number;
}

export function verifierInvariant(dits: readonly ChangementDit[], final: EtatFinal): Verdict {
  const opsEnConflit = new Set([...final.enAttente, ...final.regles].flatMap((c) => c.ops));
  // A record's id is never given to a new record: every delete of it means the same, so a
  // deletion of it waiting in (or settled through) a conflict stands for each of them.
  const suppressionsEnConflit = new Set([...final.enAttente, ...final.regles].filter((c) => c.suppression).map((c) => c.id));
  const ficheDe = new Map(final.fiches);
  const surLui = new Map<string, ChangementDit[]>();
  for (const c of dits) for (const b of c.bases) surLui.set(b, [...(surLui.get(b) ?? []), c]);

  const etat = new Map<string, 'donnees' | 'conflit' | 'remplace' | 'perdu'>();
  const enCours = new Set<string>();
  function classer(c: ChangementDit): 'donnees' | 'conflit' | 'remplace' | 'perdu' {
    const connu = etat.get(c.op);
    if (connu) return connu;
    if (enCours.has(c.op)) return 'perdu';
    enCours.add(c.op);
    let r: 'donnees' | 'conflit' | 'remplace' | 'perdu' = 'perdu';
    if (c.type === 'upsert' && ficheDe.get(c.id) === c.op) r = 'donnees';
    else if (c.type === 'delete' && !ficheDe.has(c.id)) r = 'donnees';
    else if (opsEnConflit.has(c.op) || (c.type === 'delete' && suppressionsEnConflit.has(c.id))) r = 'conflit';
    else if ((surLui.get(c.op) ?? []).some((suivant) => classer(suivant) !== 'perdu')) r = 'remplace';
    enCours.delete(c.op);
    etat.set(c.op, r);
    return r;
  }
  const verdict: Verdict = { perdus: [], dansLesDonnees: 0, remplaces: 0, enConflit: 0 };
  for (const c of dits) {
    const r = classer(c);
    if (r === 'perdu') verdict.perdus.push(c);
    else if (r === 'donnees') verdict.dansLesDonnees++;
    else if (r === 'remplace') verdict.remplaces++;
    else verdict.enConflit++;
  }
  return verdict;
}
