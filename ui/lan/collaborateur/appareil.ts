// The device label sent with the join and sign-in calls, from the browser's user-agent text.

const REGLES: ReadonlyArray<[RegExp, string]> = [
  [/android/i, 'Téléphone / Tablette Android'],
  [/iphone|ipad|ios/i, 'iPhone / iPad'],
  [/windows/i, 'Ordinateur Windows'],
  [/mac/i, 'Ordinateur Mac'],
];

export const LIBELLE_APPAREIL_PAR_DEFAUT = 'Navigateur collaborateur';

export function libelleAppareil(agent: string = globalThis.navigator?.userAgent ?? ''): string {
  for (const [motif, libelle] of REGLES) if (motif.test(agent)) return libelle;
  return LIBELLE_APPAREIL_PAR_DEFAUT;
}
