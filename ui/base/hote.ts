// Access to the native host's command bridge. The desktop program injects
// `window.quorixHote.invoke` before any page script runs; an ordinary browser
// (a collaborator device) has no such function and every caller falls back.

export type ArgumentsHote = Record<string, string | number | boolean | null>;

interface PontHote {
  invoke(commande: string, args: ArgumentsHote): Promise<unknown>;
}

declare global {
  interface Window {
    quorixHote?: PontHote;
  }
}

function pont(): PontHote | undefined {
  return typeof window === 'undefined' ? undefined : window.quorixHote;
}

/** True when the page runs inside the desktop program. */
export function hotePresent(): boolean {
  return typeof pont()?.invoke === 'function';
}

export type ResultatHote<T> = { ok: true; valeur: T } | { ok: false; erreur: string };

/** Calls a host command; a failure (unknown command, bad argument, command error) is a value. */
export async function invoquerHote<T = unknown>(commande: string, args: ArgumentsHote = {}): Promise<ResultatHote<T>> {
  const hote = pont();
  if (!hote) return { ok: false, erreur: 'Hôte natif absent.' };
  try {
    return { ok: true, valeur: (await hote.invoke(commande, args)) as T };
  } catch (e) {
    return { ok: false, erreur: texteErreur(e) };
  }
}

/** The text of whatever a failed call threw. */
export function texteErreur(e: unknown): string {
  if (e instanceof Error) return e.message;
  return typeof e === 'string' ? e : String(e);
}
