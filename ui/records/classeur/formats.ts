// What a cell's number format makes of its number: a date, a time, a percentage, text, or a
// plain number; and, where the format changes what the sheet shows (a phone number kept with
// its leading zero by a "0000000000" format, 15 % stored as 0.15, a time stored as a fraction
// of a day), the text as shown, so a text field takes it as the user saw it.
import { dateFrDepuisSerie } from './dates-serie';

export type GenreFormat = 'nombre' | 'date' | 'dateheure' | 'heure' | 'pourcentage' | 'texte' | 'chiffres';

const INTEGRES_DATE = new Set([14, 15, 16, 17, 27, 28, 29, 30, 31, 34, 35, 36, 50, 51, 52, 53, 54, 57, 58]);
const INTEGRES_HEURE = new Set([18, 19, 20, 21, 32, 33, 45, 46, 47, 55, 56]);

/** The format code without its quoted literals, escapes, colours and locale tags: its first section. */
function codeNu(code: string): string {
  return code
    .replace(/"[^"]*"/g, '')
    .replace(/\\./g, '')
    .replace(/\[(?!h\]|m\]|s\])[^\]]*\]/gi, '')
    .split(';')[0]!
    .trim();
}

/** A format code shows a date when, outside quotes, escapes and brackets, it has day, month or year codes. */
export function formatEstDate(code: string): boolean {
  const g = genreFormat(code);
  return g === 'date' || g === 'dateheure' || g === 'heure';
}

export function genreFormat(code: number | string): GenreFormat {
  if (typeof code === 'number') {
    if (INTEGRES_DATE.has(code)) return 'date';
    if (code === 22) return 'dateheure';
    if (INTEGRES_HEURE.has(code)) return 'heure';
    if (code === 9 || code === 10) return 'pourcentage';
    if (code === 49) return 'texte';
    return 'nombre';
  }
  const nu = codeNu(code);
  if (nu === '' || /^general$/i.test(nu)) return 'nombre';
  if (nu === '@') return 'texte';
  const date = /[dy]/i.test(nu) || (/m/i.test(nu) && !/[hs]/i.test(nu));
  const heure = /[hs]/i.test(nu);
  if (date && heure) return 'dateheure';
  if (date) return 'date';
  if (heure) return 'heure';
  if (nu.includes('%')) return 'pourcentage';
  // Only zeros as placeholders and no decimals: digits shown as they stand ("0000000000", "00 00 00 00 00").
  if (/^[0\s\-./()+]*0[0\s\-()+]*$/.test(nu) && /00/.test(nu)) return 'chiffres';
  return 'nombre';
}

const deux = (n: number) => String(n).padStart(2, '0');
const decimalesDe = (code: string) => /\.(0+)/.exec(code)?.[1]?.length ?? 0;
const virgule = (t: string) => t.replace('.', ',');

/** The digits of a whole number laid into a format's zero placeholders, literals kept. */
function chiffresFormates(valeur: number, code: string): string | undefined {
  if (!Number.isInteger(valeur) || valeur < 0) return undefined;
  const source = code.split(';')[0]!;
  // Placeholders (0) and literal pieces, in order; quoted text and escapes are literals.
  const morceaux: { zero: boolean; texte: string }[] = [];
  for (let i = 0; i < source.length; i++) {
    const c = source[i]!;
    if (c === '"') {
      const fin = source.indexOf('"', i + 1);
      morceaux.push({ zero: false, texte: source.slice(i + 1, fin < 0 ? undefined : fin) });
      i = fin < 0 ? source.length : fin;
    } else if (c === '\\') morceaux.push({ zero: false, texte: source[++i] ?? '' });
    else if (c === '0') morceaux.push({ zero: true, texte: '0' });
    else if (c !== '[' && c !== ']') morceaux.push({ zero: false, texte: c });
  }
  const places = morceaux.filter((m) => m.zero).length;
  const chiffres = String(valeur).padStart(places, '0');
  // Digits beyond the placeholders go into the first one, as spreadsheets do.
  let reste = chiffres.length - places;
  let k = 0;
  return morceaux
    .map((m) => {
      if (!m.zero) return m.texte;
      const n = k === 0 ? reste + 1 : 1;
      const part = chiffres.slice(k, k + n);
      k += n;
      reste = 0;
      return part;
    })
    .join('');
}

/** A time of day from the fraction of a serial number. */
function heureDe(valeur: number, secondes: boolean): string {
  const total = Math.round((valeur - Math.floor(valeur)) * 86_400) % 86_400;
  const h = Math.floor(total / 3600);
  const m = Math.floor((total % 3600) / 60);
  return secondes ? `${deux(h)}:${deux(m)}:${deux(total % 60)}` : `${deux(h)}:${deux(m)}`;
}

/** The number as its format shows it, when that differs from the plain number; undefined otherwise. */
export function affichageNombre(valeur: number, code: number | string, systeme1904 = false): string | undefined {
  const genre = genreFormat(code);
  const texteCode = typeof code === 'string' ? code : '';
  switch (genre) {
    case 'texte':
      return virgule(String(valeur));
    case 'pourcentage': {
      const decimales = typeof code === 'number' ? (code === 10 ? 2 : 0) : decimalesDe(codeNu(texteCode));
      return `${virgule((valeur * 100).toFixed(decimales))} %`;
    }
    case 'heure':
      return heureDe(valeur, typeof code === 'number' ? code === 19 || code === 21 || code === 46 : /s/i.test(codeNu(texteCode)));
    case 'date':
      return dateFrDepuisSerie(valeur, systeme1904) ?? undefined;
    case 'dateheure': {
      const date = dateFrDepuisSerie(valeur, systeme1904);
      return date ? `${date} ${heureDe(valeur, false)}` : undefined;
    }
    case 'chiffres':
      return chiffresFormates(valeur, texteCode);
    default:
      return undefined;
  }
}
