// The module grid of a symbol: function patterns, format and version information, codeword
// placement and mask 0. true is a dark module.
import { tailleSymbole, type VersionQr } from './versions';

/** Level L (01) with mask pattern 0 (000), BCH-coded and masked: 30660. */
export const MOT_FORMAT_L_MASQUE0 = motFormat(0b01, 0);

/** The 15-bit format word of an error correction level (two bits) and a mask (three bits). */
export function motFormat(niveau: number, masque: number): number {
  const donnees = (niveau << 3) | masque;
  let reste = donnees;
  for (let i = 0; i < 10; i++) reste = (reste << 1) ^ ((reste >>> 9) * 0x537);
  return ((donnees << 10) | reste) ^ 0x5412;
}

/** The 18-bit version word (versions 7 and up). */
export function motVersion(version: number): number {
  let reste = version;
  for (let i = 0; i < 12; i++) reste = (reste << 1) ^ ((reste >>> 11) * 0x1f25);
  return (version << 12) | reste;
}

const bit = (mot: number, i: number): boolean => ((mot >>> i) & 1) !== 0;

class Grille {
  readonly taille: number;
  readonly sombre: boolean[][];
  readonly reserve: boolean[][];

  constructor(taille: number) {
    this.taille = taille;
    this.sombre = Array.from({ length: taille }, () => new Array<boolean>(taille).fill(false));
    this.reserve = Array.from({ length: taille }, () => new Array<boolean>(taille).fill(false));
  }

  fonction(ligne: number, colonne: number, sombre: boolean): void {
    this.sombre[ligne]![colonne] = sombre;
    this.reserve[ligne]![colonne] = true;
  }
}

function dessinerMotifs(g: Grille, version: VersionQr): void {
  const n = g.taille;
  for (let i = 0; i < n; i++) {
    g.fonction(6, i, i % 2 === 0);
    g.fonction(i, 6, i % 2 === 0);
  }
  // Finder patterns with their light separators.
  for (const [cl, cc] of [
    [3, 3],
    [3, n - 4],
    [n - 4, 3],
  ] as const) {
    for (let dl = -4; dl <= 4; dl++) {
      for (let dc = -4; dc <= 4; dc++) {
        const l = cl + dl;
        const c = cc + dc;
        if (l < 0 || l >= n || c < 0 || c >= n) continue;
        const distance = Math.max(Math.abs(dl), Math.abs(dc));
        g.fonction(l, c, distance !== 2 && distance !== 4);
      }
    }
  }
  const pos = version.alignements;
  for (let i = 0; i < pos.length; i++) {
    for (let j = 0; j < pos.length; j++) {
      // The three corners already hold finder patterns.
      if ((i === 0 && j === 0) || (i === 0 && j === pos.length - 1) || (i === pos.length - 1 && j === 0)) continue;
      for (let dl = -2; dl <= 2; dl++) {
        for (let dc = -2; dc <= 2; dc++) g.fonction(pos[i]! + dl, pos[j]! + dc, Math.max(Math.abs(dl), Math.abs(dc)) !== 1);
      }
    }
  }
}

function dessinerFormat(g: Grille, mot: number): void {
  const n = g.taille;
  // First copy, around the top-left finder.
  for (let i = 0; i <= 5; i++) g.fonction(i, 8, bit(mot, i));
  g.fonction(7, 8, bit(mot, 6));
  g.fonction(8, 8, bit(mot, 7));
  g.fonction(8, 7, bit(mot, 8));
  for (let i = 9; i < 15; i++) g.fonction(8, 14 - i, bit(mot, i));
  // Second copy, split between the other two finders, and the dark module.
  for (let i = 0; i < 8; i++) g.fonction(8, n - 1 - i, bit(mot, i));
  for (let i = 8; i < 15; i++) g.fonction(n - 15 + i, 8, bit(mot, i));
  g.fonction(n - 8, 8, true);
}

function dessinerVersion(g: Grille, version: number): void {
  if (version < 7) return;
  const mot = motVersion(version);
  for (let i = 0; i < 18; i++) {
    const a = g.taille - 11 + (i % 3);
    const b = Math.floor(i / 3);
    g.fonction(b, a, bit(mot, i));
    g.fonction(a, b, bit(mot, i));
  }
}

/** Codewords in the zigzag of two-module columns from the bottom right, skipping the timing column. */
function placerCodewords(g: Grille, codewords: readonly number[]): void {
  const n = g.taille;
  const totalBits = codewords.length * 8;
  let i = 0;
  for (let droite = n - 1; droite >= 1; droite -= 2) {
    if (droite === 6) droite = 5;
    const montant = ((droite + 1) & 2) === 0;
    for (let pas = 0; pas < n; pas++) {
      const ligne = montant ? n - 1 - pas : pas;
      for (let j = 0; j < 2; j++) {
        const colonne = droite - j;
        if (g.reserve[ligne]![colonne]) continue;
        // Remainder bits past the last codeword stay light.
        if (i < totalBits) g.sombre[ligne]![colonne] = bit(codewords[i >>> 3]!, 7 - (i & 7));
        i++;
      }
    }
  }
}

/** Mask pattern 0: every data module whose row + column is even is inverted. */
function appliquerMasque0(g: Grille): void {
  for (let l = 0; l < g.taille; l++) {
    for (let c = 0; c < g.taille; c++) if (!g.reserve[l]![c] && (l + c) % 2 === 0) g.sombre[l]![c] = !g.sombre[l]![c];
  }
}

/** The complete grid of a symbol (without quiet zone), rows of columns. */
export function construireMatrice(version: VersionQr, codewords: readonly number[]): boolean[][] {
  const g = new Grille(tailleSymbole(version.version));
  dessinerMotifs(g, version);
  // Reserve the format and version areas before placing data (their bits are final anyway).
  dessinerFormat(g, MOT_FORMAT_L_MASQUE0);
  dessinerVersion(g, version.version);
  placerCodewords(g, codewords);
  appliquerMasque0(g);
  return g.sombre;
}
