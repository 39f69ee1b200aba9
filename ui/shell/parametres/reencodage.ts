// Re-encoding an imported image through a canvas: its real type checked, scaled down to at most
// 1,600 px, written as PNG (drawings) or JPEG (photos, or a PNG that stays too heavy) under about
// 1 MB. The PDF builder then only ever meets PNG and JPEG.
import { COTE_MAX_PX, TAILLE_MAX_DATA_URL, detecterTypeImage, dimensionsReduites, formatSortie } from './visuels';

/** JPEG qualities tried in turn before the image is scaled down further. */
const QUALITES_JPEG = [0.88, 0.8, 0.7, 0.6];
/** Each further pass shrinks the longest side by this factor. */
const REDUCTION_SUPPLEMENTAIRE = 0.75;

type Source = CanvasImageSource & { width: number; height: number };

async function decoder(fichier: Blob): Promise<{ image: Source; liberer: () => void }> {
  if (typeof createImageBitmap === 'function') {
    const image = await createImageBitmap(fichier);
    return { image, liberer: () => image.close() };
  }
  // Older webviews: an image element on a blob address (allowed by the page's img-src).
  const adresse = URL.createObjectURL(fichier);
  try {
    const image = new Image();
    image.src = adresse;
    await image.decode();
    return { image: Object.assign(image, { width: image.naturalWidth, height: image.naturalHeight }), liberer: () => URL.revokeObjectURL(adresse) };
  } catch (e) {
    URL.revokeObjectURL(adresse);
    throw e;
  }
}

function dessiner(image: Source, largeur: number, hauteur: number, fondBlanc: boolean): HTMLCanvasElement {
  const toile = document.createElement('canvas');
  toile.width = largeur;
  toile.height = hauteur;
  const ctx = toile.getContext('2d');
  if (!ctx) throw new Error('Canvas indisponible.');
  if (fondBlanc) {
    // JPEG has no transparency: transparent pixels would turn black.
    ctx.fillStyle = '#ffffff';
    ctx.fillRect(0, 0, largeur, hauteur);
  }
  ctx.imageSmoothingEnabled = true;
  ctx.imageSmoothingQuality = 'high';
  ctx.drawImage(image, 0, 0, largeur, hauteur);
  return toile;
}

/** The stored data URL of an imported file; rejects when the file is not a readable image. */
export async function reencoderImage(fichier: Blob): Promise<string> {
  const type = detecterTypeImage(new Uint8Array(await fichier.slice(0, 16).arrayBuffer()));
  if (!type) throw new Error("Ce fichier n'est pas une image PNG, JPEG ou WebP.");
  const { image, liberer } = await decoder(fichier);
  try {
    let cote = COTE_MAX_PX;
    for (let passe = 0; passe < 8; passe++) {
      const { largeur, hauteur } = dimensionsReduites(image.width, image.height, cote);
      if (formatSortie(type) === 'image/png') {
        const png = dessiner(image, largeur, hauteur, false).toDataURL('image/png');
        if (png.startsWith('data:image/png') && png.length <= TAILLE_MAX_DATA_URL) return png;
      }
      const toile = dessiner(image, largeur, hauteur, true);
      for (const qualite of QUALITES_JPEG) {
        const jpeg = toile.toDataURL('image/jpeg', qualite);
        if (jpeg.startsWith('data:image/jpeg') && jpeg.length <= TAILLE_MAX_DATA_URL) return jpeg;
      }
      cote = Math.floor(Math.max(largeur, hauteur) * REDUCTION_SUPPLEMENTAIRE);
    }
    throw new Error('Image trop lourde.');
  } finally {
    liberer();
  }
}
