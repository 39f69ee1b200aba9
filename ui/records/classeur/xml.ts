// The little XML the workbook parts need, in both directions. Reading is a forward scan over
// start tags, end tags and text: no DTD, no external entity, nothing fetched or evaluated, and
// namespace prefixes dropped (some writers spell every tag "x:c"). Writing escapes text and
// attributes, and the characters XML 1.0 cannot carry.

/** One start tag (or self-closing tag) with its attributes, or the end of an element. */
export type JetonXml =
  | { genre: 'debut'; nom: string; attributs: Record<string, string>; vide: boolean }
  | { genre: 'fin'; nom: string }
  | { genre: 'texte'; texte: string };

const ENTITES: Record<string, string> = { amp: '&', lt: '<', gt: '>', quot: '"', apos: "'" };

/** Text with its character and entity references resolved; an unknown entity stays as written. */
export function decoderEntites(texte: string): string {
  if (!texte.includes('&')) return texte;
  return texte.replace(/&(#x[0-9a-fA-F]+|#[0-9]+|[a-zA-Z]+);/g, (tout, ref: string) => {
    if (ref[0] === '#') {
      const code = ref[1] === 'x' || ref[1] === 'X' ? parseInt(ref.slice(2), 16) : parseInt(ref.slice(1), 10);
      return code > 0 && code <= 0x10ffff ? String.fromCodePoint(code) : tout;
    }
    return ENTITES[ref] ?? tout;
  });
}

const sansPrefixe = (nom: string) => {
  const i = nom.indexOf(':');
  return i < 0 ? nom : nom.slice(i + 1);
};

const ATTRIBUT = /([^\s=]+)\s*=\s*("([^"]*)"|'([^']*)')/g;

function lireAttributs(source: string): Record<string, string> {
  const attributs: Record<string, string> = {};
  for (const m of source.matchAll(ATTRIBUT)) attributs[sansPrefixe(m[1]!)] = decoderEntites(m[3] ?? m[4] ?? '');
  return attributs;
}

/**
 * The document's tags and texts in order. Comments, processing instructions and declarations
 * are skipped; CDATA comes out as text. Throws on a tag left open, an end tag that does not
 * match its start, or an element still open at the end: a cut or damaged part must not pass
 * for a shorter one.
 */
export function* jetonsXml(xml: string): Generator<JetonXml> {
  let i = 0;
  const n = xml.length;
  const ouverts: string[] = [];
  while (i < n) {
    const lt = xml.indexOf('<', i);
    if (lt < 0) {
      if (xml.slice(i).trim() !== '' && ouverts.length === 0) throw new Error('Texte hors de tout élément XML.');
      yield { genre: 'texte', texte: decoderEntites(xml.slice(i)) };
      break;
    }
    if (lt > i) yield { genre: 'texte', texte: decoderEntites(xml.slice(i, lt)) };
    if (xml.startsWith('<!--', lt)) {
      const fin = xml.indexOf('-->', lt + 4);
      if (fin < 0) throw new Error('Commentaire XML non refermé.');
      i = fin + 3;
    } else if (xml.startsWith('<![CDATA[', lt)) {
      const fin = xml.indexOf(']]>', lt + 9);
      if (fin < 0) throw new Error('Section CDATA non refermée.');
      yield { genre: 'texte', texte: xml.slice(lt + 9, fin) };
      i = fin + 3;
    } else if (xml[lt + 1] === '?' || xml[lt + 1] === '!') {
      const fin = xml.indexOf('>', lt);
      if (fin < 0) throw new Error('Déclaration XML non refermée.');
      i = fin + 1;
    } else {
      const fin = finDeBalise(xml, lt);
      const corps = xml.slice(lt + 1, fin);
      i = fin + 1;
      if (corps[0] === '/') {
        const brut = corps.slice(1).trim();
        if (ouverts.pop() !== brut) throw new Error(`Balise XML </${brut}> sans ouverture correspondante.`);
        yield { genre: 'fin', nom: sansPrefixe(brut) };
        continue;
      }
      const vide = corps.endsWith('/');
      const contenu = vide ? corps.slice(0, -1) : corps;
      const espace = contenu.search(/\s/);
      const brut = espace < 0 ? contenu : contenu.slice(0, espace);
      if (brut === '' || brut.includes('<')) throw new Error('Balise XML mal formée.');
      if (!vide) ouverts.push(brut);
      const nom = sansPrefixe(brut);
      yield { genre: 'debut', nom, attributs: espace < 0 ? {} : lireAttributs(contenu.slice(espace)), vide };
    }
  }
  if (ouverts.length > 0) throw new Error(`Élément XML <${ouverts[ouverts.length - 1]}> non refermé.`);
}

/** Index of the ">" closing the tag opened at `lt`, stepping over quoted attribute values. */
function finDeBalise(xml: string, lt: number): number {
  let guillemet: string | null = null;
  for (let j = lt + 1; j < xml.length; j++) {
    const c = xml[j];
    if (guillemet) {
      if (c === guillemet) guillemet = null;
    } else if (c === '"' || c === "'") guillemet = c;
    else if (c === '>') return j;
  }
  throw new Error('Balise XML non refermée.');
}

// Characters XML 1.0 cannot carry (controls other than tab, line feed and carriage return, lone
// surrogates, FFFE/FFFF). OOXML writes them as "_xHHHH_", and a literal "_xHHHH_" in the text
// has its underscore escaped the same way so that it reads back unchanged.
const INTERDITS = /[\u0000-\u0008\u000b\u000c\u000e-\u001f\ufffe\uffff]|[\ud800-\udbff](?![\udc00-\udfff])|(?<![\ud800-\udbff])[\udc00-\udfff]/g;
const hex4 = (c: string) => c.charCodeAt(0).toString(16).toUpperCase().padStart(4, '0');

/** Text as a cell or shared string holds it: OOXML escapes first, then XML escapes. */
export function echapperTexteXml(texte: string): string {
  return texte
    .replace(/_(x[0-9a-fA-F]{4}_)/g, '_x005F_$1')
    .replace(INTERDITS, (c) => `_x${hex4(c)}_`)
    .replace(/&/g, '&amp;')
    .replace(/</g, '&lt;')
    .replace(/>/g, '&gt;');
}

/** An attribute value between double quotes. */
export function echapperAttributXml(texte: string): string {
  return echapperTexteXml(texte).replace(/"/g, '&quot;').replace(/\n/g, '&#10;').replace(/\r/g, '&#13;').replace(/\t/g, '&#9;');
}

/** The OOXML "_xHHHH_" escapes of a cell's text resolved. */
export function decoderEchappementsOoxml(texte: string): string {
  if (!texte.includes('_x')) return texte;
  return texte.replace(/_x([0-9a-fA-F]{4})_/g, (_, h: string) => String.fromCharCode(parseInt(h, 16)));
}
