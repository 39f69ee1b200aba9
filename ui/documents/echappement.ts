// What may enter the print HTML: escaped text, and only well-formed PNG or JPEG data URLs.

/** Ampersand first, then <, > and the double quote; the apostrophe stays; missing gives ''. */
export function echapperHtml(valeur: unknown): string {
  if (valeur === undefined || valeur === null) return '';
  return String(valeur).replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;').replace(/"/g, '&quot;');
}

const DATA_URL_IMAGE = /^data:image\/(png|jpeg);base64,([A-Za-z0-9+/]+={0,2})$/;
/** Leading base64 of the PNG signature and of a JPEG start-of-image marker. */
const DEBUTS = { png: 'iVBORw0KGgo', jpeg: '/9j/' } as const;

/**
 * The image when it is a base64 PNG or JPEG data URL whose bytes start like one, else
 * undefined: other values are never inserted into a page or handed to the PDF builder.
 */
export function imageSure(valeur: unknown): string | undefined {
  if (typeof valeur !== 'string' || valeur.length > 8_000_000) return undefined;
  const m = DATA_URL_IMAGE.exec(valeur);
  if (!m) return undefined;
  const format = m[1] as keyof typeof DEBUTS;
  return m[2]!.startsWith(DEBUTS[format]) ? valeur : undefined;
}
