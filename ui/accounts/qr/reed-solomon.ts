// Reed-Solomon error correction over GF(256) with the QR polynomial x^8+x^4+x^3+x^2+1.

const POLYNOME_CHAMP = 0x11d;

/** Product of two field elements (Russian-peasant multiplication, reduced on the fly). */
export function multiplierGf(a: number, b: number): number {
  let produit = 0;
  for (let i = 7; i >= 0; i--) {
    produit = (produit << 1) ^ ((produit >>> 7) * POLYNOME_CHAMP);
    produit ^= ((b >>> i) & 1) * a;
  }
  return produit & 0xff;
}

/** Coefficients (highest degree first, leading 1 left out) of the generator of `degre` EC codewords. */
export function polynomeGenerateur(degre: number): number[] {
  const resultat = new Array<number>(degre).fill(0);
  resultat[degre - 1] = 1;
  let racine = 1;
  for (let i = 0; i < degre; i++) {
    // Multiply by (x - α^i).
    for (let j = 0; j < degre; j++) {
      resultat[j] = multiplierGf(resultat[j]!, racine);
      if (j + 1 < degre) resultat[j] = resultat[j]! ^ resultat[j + 1]!;
    }
    racine = multiplierGf(racine, 0x02);
  }
  return resultat;
}

/** The error correction codewords of one block of data codewords. */
export function codewordsCorrection(donnees: readonly number[], generateur: readonly number[]): number[] {
  const reste = new Array<number>(generateur.length).fill(0);
  for (const octet of donnees) {
    const facteur = octet ^ reste.shift()!;
    reste.push(0);
    for (let i = 0; i < generateur.length; i++) reste[i] = reste[i]! ^ multiplierGf(generateur[i]!, facteur);
  }
  return reste;
}
