// The eight QR versions the encoder uses, all at error correction level L.

export interface VersionQr {
  version: number;
  /** Data codewords at level L. */
  donnees: number;
  /** Error correction codewords per block. */
  correctionParBloc: number;
  /** Number of blocks (all of equal size for these versions). */
  blocs: number;
  /** Centres of the alignment patterns along each axis. */
  alignements: readonly number[];
}

export const VERSIONS_QR: readonly VersionQr[] = [
  { version: 1, donnees: 19, correctionParBloc: 7, blocs: 1, alignements: [] },
  { version: 2, donnees: 34, correctionParBloc: 10, blocs: 1, alignements: [6, 18] },
  { version: 3, donnees: 55, correctionParBloc: 15, blocs: 1, alignements: [6, 22] },
  { version: 4, donnees: 80, correctionParBloc: 20, blocs: 1, alignements: [6, 26] },
  { version: 5, donnees: 108, correctionParBloc: 26, blocs: 1, alignements: [6, 30] },
  { version: 6, donnees: 136, correctionParBloc: 18, blocs: 2, alignements: [6, 34] },
  { version: 7, donnees: 156, correctionParBloc: 20, blocs: 2, alignements: [6, 22, 38] },
  { version: 8, donnees: 194, correctionParBloc: 24, blocs: 2, alignements: [6, 24, 42] },
];

/** Mode indicator (4 bits) and character count (8 bits) take two bytes with the terminator. */
const SURCOUT_OCTETS = 2;

/** The most bytes a symbol carries: version 8's capacity less the overhead. */
export const OCTETS_MAX_QR = VERSIONS_QR[VERSIONS_QR.length - 1]!.donnees - SURCOUT_OCTETS;

/** The smallest version whose capacity holds `octets` bytes; version 8 for anything longer. */
export function choisirVersion(octets: number): VersionQr {
  return VERSIONS_QR.find((v) => v.donnees >= octets + SURCOUT_OCTETS) ?? VERSIONS_QR[VERSIONS_QR.length - 1]!;
}

export const tailleSymbole = (version: number): number => 17 + 4 * version;
