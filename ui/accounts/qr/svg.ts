// The QR code of a text as an SVG data URL: byte mode, level L, versions 1 to 8, mask 0.
import { codewordsDonnees, codewordsFinals } from './codewords';
import { construireMatrice } from './matrice';
import { OCTETS_MAX_QR, choisirVersion } from './versions';

/** Light modules around the symbol on every side. */
export const ZONE_CALME = 4;
export const TAILLE_QR_DEFAUT = 220;
const COULEUR_FOND = '#FFFFFF';
const COULEUR_MODULES = '#111318';
const PREFIXE_DATA_URL = 'data:image/svg+xml;charset=utf-8,';

export interface SymboleQr {
  version: number;
  /** Rows of columns, true for a dark module, without the quiet zone. */
  modules: boolean[][];
  /** Bytes actually encoded (a text longer than version 8 holds is cut). */
  octets: number;
}

/** True when the text's UTF-8 form is longer than the largest symbol holds (it would be cut). */
export function texteTropLongPourQr(texte: string): boolean {
  return new TextEncoder().encode(texte).length > OCTETS_MAX_QR;
}

/** The symbol of a text; longer texts keep their first 192 bytes in a version 8 symbol. */
export function symboleQr(texte: string): SymboleQr {
  const tous = new TextEncoder().encode(texte);
  const octets = tous.subarray(0, OCTETS_MAX_QR);
  const version = choisirVersion(octets.length);
  const modules = construireMatrice(version, codewordsFinals(codewordsDonnees(octets, version), version));
  return { version: version.version, modules, octets: octets.length };
}

/** The SVG text of a symbol: a white background and one path of 1 × 1 squares. */
export function svgSymbole(modules: readonly (readonly boolean[])[], taillePx: number): string {
  const cote = modules.length + 2 * ZONE_CALME;
  let chemin = '';
  modules.forEach((ligne, l) =>
    ligne.forEach((sombre, c) => {
      if (sombre) chemin += `M${c + ZONE_CALME} ${l + ZONE_CALME}h1v1h-1z`;
    }),
  );
  return (
    `<svg xmlns="http://www.w3.org/2000/svg" width="${taillePx}" height="${taillePx}" viewBox="0 0 ${cote} ${cote}" shape-rendering="crispEdges">` +
    `<rect width="${cote}" height="${cote}" fill="${COULEUR_FOND}"/>` +
    `<path d="${chemin}" fill="${COULEUR_MODULES}"/></svg>`
  );
}

/** `qrCodeSvg`: the QR code of `texte` at `taillePx` pixels as an SVG data URL. */
export function qrCodeSvg(texte: string, taillePx: number = TAILLE_QR_DEFAUT): string {
  const taille = Number.isFinite(taillePx) && taillePx > 0 ? taillePx : TAILLE_QR_DEFAUT;
  return PREFIXE_DATA_URL + encodeURIComponent(svgSymbole(symboleQr(texte).modules, taille));
}
