// Statistics over measured values: the interface's row-height estimate and every benchmark use these.

/** The middle value once sorted (the upper one of an even count); NaN when there is none. */
export function mediane(valeurs: readonly number[]): number {
  if (valeurs.length === 0) return Number.NaN;
  const tries = [...valeurs].sort((a, b) => a - b);
  return tries[Math.floor(tries.length / 2)]!;
}
