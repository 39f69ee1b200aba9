// The last snapshot laid out on a collaborator device: its text (without its revision) and its
// tag, so the next refresh sends the tag and an answer that brings nothing new is neither parsed
// nor laid out. A local change of what the shown tables are built from (an accepted write, the
// queue changing, the end of a session) makes it stale: a snapshot asked for before that change
// may not hold it.
import type { SnapshotBrut } from './reponses';

// The main device publishes every cycle and each publish bumps the revision, changes or not: the
// number at the head of the answer is left out when answers are compared.
const TETE_REVISION = /^\{"ok":true,"revision":\d+,/;

/**
 * A snapshot text from just after the revision at its head (the whole text if the head differs).
 * A slice, not a copy: the answer can weigh megabytes.
 */
export function sansRevision(texte: string): string {
  const tete = TETE_REVISION.exec(texte.slice(0, 48));
  return tete ? texte.slice(tete[0].length) : texte;
}

export interface CacheSnapshot {
  /** Something the shown tables are built from changed here. */
  changementLocal(): void;
  /** The session ended or opened again: no answer is kept. */
  oublier(): void;
  /** Taken when a request leaves, to learn later whether a local change came meanwhile. */
  marque(): number;
  /** A local change came since `marque`: the answer's tables may predate it. */
  depasse(marque: number): boolean;
  /** The tag to send with the next request ('' when none may be sent). */
  etiquette(): string;
  /** The answer brings nothing new: the server said so, or only the revision differs. */
  inchange(brut: SnapshotBrut): boolean;
  /** Keeps the answer just laid out. */
  retenir(brut: SnapshotBrut): void;
}

export function creerCacheSnapshot(): CacheSnapshot {
  // Bumped at every local change; an answer is kept with the generation it was laid out at and
  // only counts while that generation holds.
  let generation = 0;
  let dernier: { texte: string; etiquette: string; generation: number } | null = null;
  const valable = () => dernier !== null && dernier.generation === generation;

  return {
    changementLocal: () => void generation++,
    oublier: () => void (dernier = null),
    marque: () => generation,
    depasse: (marque) => marque !== generation,
    etiquette: () => (valable() ? dernier!.etiquette : ''),
    inchange(brut) {
      // A 304 answers the tag sent; a change made here meanwhile asked for its own refresh.
      if (brut.etat === 'inchange') return true;
      return brut.etat === 'texte' && brut.statut === 200 && valable() && sansRevision(brut.texte) === dernier!.texte;
    },
    retenir(brut) {
      if (brut.etat === 'texte') dernier = { texte: sansRevision(brut.texte), etiquette: brut.etiquette, generation };
    },
  };
}
