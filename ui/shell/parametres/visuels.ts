// Pure rules of the logo, signature and stamp images: the three rows of the visuals card, the
// real type of a file by its first bytes, and the size it is re-encoded to.
import type { StructureOrganisme } from '../../records/structure/structure';

export const MESSAGE_IMAGE_ILLISIBLE = 'Impossible de charger ce fichier image.';
export const MESSAGE_VISUEL_IMPORTE = 'Visuel importé et activé pour vos documents A4.';
export const TYPES_ACCEPTES = 'image/png,image/jpeg,image/webp';

/** Longest side of a stored image: enough for a 120 × 60 pt print at 300 dpi many times over. */
export const COTE_MAX_PX = 1600;
/** Upper bound of a stored data URL: the identity travels in every snapshot and backup. */
export const TAILLE_MAX_DATA_URL = 1_000_000;

export type ChampVisuel = 'logoDataUrl' | 'signatureDataUrl' | 'cachetDataUrl';
export type DrapeauVisuel = 'afficherLogo' | 'apposerSignature' | 'apposerCachet';

export interface LigneVisuel {
  cle: 'logo' | 'signature' | 'cachet';
  importer: string;
  champ: ChampVisuel;
  drapeau: DrapeauVisuel;
  caseACocher: string;
  alternative: string;
  largeurMax: number;
  hauteurMax: number;
}

export const LIGNES_VISUELS: readonly LigneVisuel[] = [
  { cle: 'logo', importer: 'Importer mon logo', champ: 'logoDataUrl', drapeau: 'afficherLogo', caseACocher: 'Afficher mon logo sur les PDF', alternative: 'Aperçu logo', largeurMax: 80, hauteurMax: 34 },
  { cle: 'signature', importer: 'Importer ma signature', champ: 'signatureDataUrl', drapeau: 'apposerSignature', caseACocher: 'Apposer ma signature', alternative: 'Aperçu signature', largeurMax: 80, hauteurMax: 34 },
  { cle: 'cachet', importer: 'Importer mon cachet', champ: 'cachetDataUrl', drapeau: 'apposerCachet', caseACocher: 'Apposer mon cachet', alternative: 'Aperçu cachet', largeurMax: 44, hauteurMax: 34 },
];

export type TypeImage = 'png' | 'jpeg' | 'webp';

const commencePar = (o: Uint8Array, signature: readonly number[], depuis = 0) => signature.every((b, i) => o[depuis + i] === b);

/** The type a file really has, read from its first bytes (its name and declared type may lie). */
export function detecterTypeImage(octets: Uint8Array): TypeImage | null {
  if (commencePar(octets, [0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a])) return 'png';
  if (commencePar(octets, [0xff, 0xd8, 0xff])) return 'jpeg';
  // "RIFF", four size bytes, "WEBP"
  if (commencePar(octets, [0x52, 0x49, 0x46, 0x46]) && commencePar(octets, [0x57, 0x45, 0x42, 0x50], 8)) return 'webp';
  return null;
}

/** Dimensions scaled down (never up) so that the longest side is at most `max`. */
export function dimensionsReduites(largeur: number, hauteur: number, max: number = COTE_MAX_PX): { largeur: number; hauteur: number } {
  if (!(largeur > 0 && hauteur > 0)) throw new Error('Image vide.');
  const facteur = Math.min(1, max / Math.max(largeur, hauteur));
  return { largeur: Math.max(1, Math.round(largeur * facteur)), hauteur: Math.max(1, Math.round(hauteur * facteur)) };
}

/** Photos stay JPEG; drawings (PNG, WebP) become PNG, which keeps transparency. */
export const formatSortie = (type: TypeImage): 'image/png' | 'image/jpeg' => (type === 'jpeg' ? 'image/jpeg' : 'image/png');

/** The identity with an imported image and its switch turned on. */
export const avecVisuel = (s: StructureOrganisme, ligne: Pick<LigneVisuel, 'champ' | 'drapeau'>, dataUrl: string): StructureOrganisme => ({
  ...s,
  [ligne.champ]: dataUrl,
  [ligne.drapeau]: true,
});
