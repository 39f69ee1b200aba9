// Hand-built .xlsx files for the reader's tests: the minimum parts, with the sheet XML as given.
import { strToU8, zipSync } from 'fflate';

const NS = 'xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"';
const REL = 'http://schemas.openxmlformats.org/officeDocument/2006/relationships';

export interface PartiesClasseur {
  /** Each sheet's name and the inside of its <sheetData> (and anything after it, such as <mergeCells>). */
  feuilles: { nom: string; donnees: string; apres?: string; cachee?: boolean }[];
  textes?: string[];
  /** The inside of <styleSheet>. */
  styles?: string;
  date1904?: boolean;
  /** Writes every tag with the "x:" prefix, as some .NET tools do. */
  prefixe?: boolean;
}

export function classeurDeTest(p: PartiesClasseur): Uint8Array {
  const x = p.prefixe ? 'x:' : '';
  const ns = p.prefixe ? NS.replace('xmlns=', 'xmlns:x=') : NS;
  const fichiers: Record<string, Uint8Array> = {
    '[Content_Types].xml': strToU8('<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"/>'),
    'xl/workbook.xml': strToU8(
      `<?xml version="1.0"?><${x}workbook ${ns}>${p.date1904 ? `<${x}workbookPr date1904="1"/>` : ''}<${x}sheets>` +
        p.feuilles.map((f, i) => `<${x}sheet name="${f.nom}" sheetId="${i + 1}"${f.cachee ? ' state="hidden"' : ''} r:id="rIdF${i + 1}"/>`).join('') +
        `</${x}sheets></${x}workbook>`,
    ),
    'xl/_rels/workbook.xml.rels': strToU8(
      `<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">` +
        p.feuilles.map((_, i) => `<Relationship Id="rIdF${i + 1}" Type="${REL}/worksheet" Target="/xl/worksheets/feuille${i + 1}.xml"/>`).join('') +
        `<Relationship Id="rIdS" Type="${REL}/sharedStrings" Target="sharedStrings.xml"/>` +
        `<Relationship Id="rIdY" Type="${REL}/styles" Target="styles.xml"/></Relationships>`,
    ),
    'xl/sharedStrings.xml': strToU8(`<${x}sst ${ns}>${(p.textes ?? []).map((t) => `<${x}si><${x}t>${t}</${x}t></${x}si>`).join('')}</${x}sst>`),
    'xl/styles.xml': strToU8(`<${x}styleSheet ${ns}>${p.styles ?? ''}</${x}styleSheet>`),
  };
  p.feuilles.forEach((f, i) => {
    fichiers[`xl/worksheets/feuille${i + 1}.xml`] = strToU8(`<${x}worksheet ${ns}><${x}sheetData>${f.donnees}</${x}sheetData>${f.apres ?? ''}</${x}worksheet>`);
  });
  return zipSync(fichiers);
}
