// From bytes to the final codeword sequence: byte-mode bit stream, padding, blocks with their
// error correction codewords, interleaving.
import { codewordsCorrection, polynomeGenerateur } from './reed-solomon';
import type { VersionQr } from './versions';

const MODE_OCTET = 0b0100;
const OCTETS_REMPLISSAGE = [236, 17] as const;

/** The padded data codewords of `octets` (already cut to the version's capacity). */
export function codewordsDonnees(octets: Uint8Array, version: VersionQr): number[] {
  const bits: number[] = [];
  const ajouter = (valeur: number, longueur: number) => {
    for (let i = longueur - 1; i >= 0; i--) bits.push((valeur >>> i) & 1);
  };
  ajouter(MODE_OCTET, 4);
  ajouter(octets.length, 8);
  for (const o of octets) ajouter(o, 8);
  const capacite = version.donnees * 8;
  ajouter(0, Math.min(4, capacite - bits.length));
  ajouter(0, (8 - (bits.length % 8)) % 8);
  const resultat: number[] = [];
  for (let i = 0; i < bits.length; i += 8) resultat.push(bits.slice(i, i + 8).reduce((acc, b) => (acc << 1) | b, 0));
  for (let i = 0; resultat.length < version.donnees; i++) resultat.push(OCTETS_REMPLISSAGE[i % 2]!);
  return resultat;
}

/** Data codewords split into blocks, each followed by its EC codewords, interleaved. */
export function codewordsFinals(donnees: readonly number[], version: VersionQr): number[] {
  const tailleBloc = donnees.length / version.blocs;
  const generateur = polynomeGenerateur(version.correctionParBloc);
  const blocs: number[][] = [];
  const corrections: number[][] = [];
  for (let b = 0; b < version.blocs; b++) {
    const bloc = donnees.slice(b * tailleBloc, (b + 1) * tailleBloc);
    blocs.push(bloc);
    corrections.push(codewordsCorrection(bloc, generateur));
  }
  const resultat: number[] = [];
  for (let i = 0; i < tailleBloc; i++) for (const bloc of blocs) resultat.push(bloc[i]!);
  for (let i = 0; i < version.correctionParBloc; i++) for (const c of corrections) resultat.push(c[i]!);
  return resultat;
}
