// A module's records as an Office Open XML workbook (.xlsx): one sheet whose first row holds the
// fields' full labels, frozen, and one row per record with typed cells — amounts as numbers in
// the currency's format, whole numbers as numbers, valid "JJ/MM/AAAA" dates as dates, the rest
// as text (never a formula, whatever it starts with). Column widths follow the content.
import { zipSync, strToU8 } from 'fflate';
import type { DefinitionChamp, DefinitionModule } from '../catalogue';
import { nombreFini, valeurDe } from '../catalogue';
import { serieDepuisDateFr } from './dates-serie';
import { echapperAttributXml, echapperTexteXml } from './xml';

const NS_PRINCIPAL = 'http://schemas.openxmlformats.org/spreadsheetml/2006/main';
const NS_RELATIONS_DOC = 'http://schemas.openxmlformats.org/officeDocument/2006/relationships';
const NS_RELATIONS_PAQUET = 'http://schemas.openxmlformats.org/package/2006/relationships';
const ENTETE_XML = '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n';

/** Cell styles, by their index in styles.xml's cellXfs. */
const STYLE = { entete: 1, montant: 2, date: 3, entier: 4, montantDecimal: 5 } as const;
/** Widths in characters: a column is never narrower or wider than these. */
const LARGEUR_MIN = 8;
const LARGEUR_MAX = 60;

export type CelluleEcrite =
  | { type: 'texte'; texte: string }
  | { type: 'nombre'; valeur: number; style?: number; affichage: string }
  | { type: 'vide' };

const estMontant = (champ: DefinitionChamp) => champ.type === 'montant' || champ.type === 'calcule';

const groupes = (n: number) => {
  const [entier, decimales] = Math.abs(n).toString().split('.');
  const groupe = entier!.replace(/\B(?=(\d{3})+(?!\d))/g, ' ');
  return (n < 0 ? '-' : '') + groupe + (decimales ? ',' + decimales : '');
};

/** How one stored value is written in the cell of its field. */
export function celluleClasseur(champ: DefinitionChamp, valeur: unknown, devise: string): CelluleEcrite {
  if (valeur === undefined || valeur === null || valeur === '') return { type: 'vide' };
  if (estMontant(champ) || champ.type === 'entier') {
    const n = nombreFini(valeur);
    // A number field holding text (an old import) keeps its text rather than turning into 0.
    if (n === null) return { type: 'texte', texte: String(valeur) };
    return estMontant(champ)
      ? { type: 'nombre', valeur: n, style: Number.isInteger(n) ? STYLE.montant : STYLE.montantDecimal, affichage: `${groupes(n)} ${devise}` }
      : { type: 'nombre', valeur: n, style: STYLE.entier, affichage: String(n) };
  }
  if (champ.type === 'date') {
    const serie = serieDepuisDateFr(valeur);
    if (serie !== null) return { type: 'nombre', valeur: serie, style: STYLE.date, affichage: '00/00/0000' };
  }
  return { type: 'texte', texte: typeof valeur === 'string' ? valeur : String(valeur) };
}

/** Column letters of a 0-based column index: 0 → A, 25 → Z, 26 → AA. */
export function lettresColonne(index: number): string {
  let n = index + 1;
  let lettres = '';
  while (n > 0) {
    const reste = (n - 1) % 26;
    lettres = String.fromCharCode(65 + reste) + lettres;
    n = Math.floor((n - 1) / 26);
  }
  return lettres;
}

/** Width of a text in characters, its longest line counting. */
const largeurTexte = (texte: string) => Math.max(0, ...texte.split(/\r?\n/).map((l) => [...l].length));

/** A sheet name Excel accepts: at most 31 characters, none of : \ / ? * [ ]. */
export function nomFeuille(nom: string): string {
  const propre = nom.replace(/[:\\/?*[\]]/g, ' ').replace(/^'+|'+$/g, '').trim().slice(0, 31);
  return propre || 'Feuille1';
}

/** A currency name inside a number format's quotes (a quote there would end them). */
const deviseDansFormat = (devise: string) => devise.replace(/["\\]/g, '').trim();

function stylesXml(devise: string): string {
  const suffixe = deviseDansFormat(devise);
  const suffixeFormat = suffixe ? `\\ "${suffixe}"` : '';
  return (
    ENTETE_XML +
    `<styleSheet xmlns="${NS_PRINCIPAL}">` +
    '<numFmts count="3">' +
    `<numFmt numFmtId="164" formatCode="${echapperAttributXml('#,##0' + suffixeFormat)}"/>` +
    '<numFmt numFmtId="165" formatCode="dd/mm/yyyy"/>' +
    `<numFmt numFmtId="166" formatCode="${echapperAttributXml('#,##0.00' + suffixeFormat)}"/>` +
    '</numFmts>' +
    '<fonts count="2"><font><sz val="11"/><name val="Calibri"/><family val="2"/></font><font><b/><sz val="11"/><name val="Calibri"/><family val="2"/></font></fonts>' +
    '<fills count="2"><fill><patternFill patternType="none"/></fill><fill><patternFill patternType="gray125"/></fill></fills>' +
    '<borders count="1"><border><left/><right/><top/><bottom/><diagonal/></border></borders>' +
    '<cellStyleXfs count="1"><xf numFmtId="0" fontId="0" fillId="0" borderId="0"/></cellStyleXfs>' +
    '<cellXfs count="6">' +
    '<xf numFmtId="0" fontId="0" fillId="0" borderId="0" xfId="0"/>' +
    '<xf numFmtId="0" fontId="1" fillId="0" borderId="0" xfId="0" applyFont="1"/>' +
    '<xf numFmtId="164" fontId="0" fillId="0" borderId="0" xfId="0" applyNumberFormat="1"/>' +
    '<xf numFmtId="165" fontId="0" fillId="0" borderId="0" xfId="0" applyNumberFormat="1"/>' +
    '<xf numFmtId="0" fontId="0" fillId="0" borderId="0" xfId="0"/>' +
    '<xf numFmtId="166" fontId="0" fillId="0" borderId="0" xfId="0" applyNumberFormat="1"/>' +
    '</cellXfs>' +
    '<cellStyles count="1"><cellStyle name="Normal" xfId="0" builtinId="0"/></cellStyles>' +
    '</styleSheet>'
  );
}

/** Repeated texts (statuses, types, modes of payment) are stored once. */
class TextesPartages {
  private readonly index = new Map<string, number>();
  readonly textes: string[] = [];
  references = 0;
  indice(texte: string): number {
    this.references++;
    let i = this.index.get(texte);
    if (i === undefined) {
      i = this.textes.length;
      this.index.set(texte, i);
      this.textes.push(texte);
    }
    return i;
  }
  xml(): string {
    const corps = this.textes.map((t) => {
      const garde = /^\s|\s$/.test(t) ? ' xml:space="preserve"' : '';
      return `<si><t${garde}>${echapperTexteXml(t)}</t></si>`;
    });
    return ENTETE_XML + `<sst xmlns="${NS_PRINCIPAL}" count="${this.references}" uniqueCount="${this.textes.length}">${corps.join('')}</sst>`;
  }
}

function celluleXml(ref: string, cellule: CelluleEcrite, partages: TextesPartages, style?: number): string {
  if (cellule.type === 'vide') return '';
  const s = style ?? (cellule.type === 'nombre' ? cellule.style : undefined);
  const attributStyle = s ? ` s="${s}"` : '';
  if (cellule.type === 'nombre') return `<c r="${ref}"${attributStyle}><v>${cellule.valeur}</v></c>`;
  return `<c r="${ref}"${attributStyle} t="s"><v>${partages.indice(cellule.texte)}</v></c>`;
}

export interface OptionsClasseur {
  module: DefinitionModule;
  /** The records in the order of their rows. */
  fiches: readonly unknown[];
  /** The currency shown after amounts ("FCFA"). */
  devise: string;
}

/** The .xlsx file's bytes. */
export function classeurModule({ module, fiches, devise }: OptionsClasseur): Uint8Array {
  const champs = module.champs;
  const partages = new TextesPartages();
  const largeurs = champs.map((c) => largeurTexte(c.libelle) + 2);
  const lignes: string[] = [];

  const entete = champs.map((c, j) => celluleXml(`${lettresColonne(j)}1`, { type: 'texte', texte: c.libelle }, partages, STYLE.entete));
  lignes.push(`<row r="1">${entete.join('')}</row>`);
  fiches.forEach((fiche, i) => {
    const r = i + 2;
    const cellules = champs.map((champ, j) => {
      const cellule = celluleClasseur(champ, valeurDe(fiche, champ.cle), devise);
      const largeur = cellule.type === 'texte' ? largeurTexte(cellule.texte) : cellule.type === 'nombre' ? cellule.affichage.length : 0;
      if (largeur + 2 > largeurs[j]!) largeurs[j] = largeur + 2;
      return celluleXml(`${lettresColonne(j)}${r}`, cellule, partages);
    });
    lignes.push(`<row r="${r}">${cellules.join('')}</row>`);
  });

  const colonnes = largeurs
    .map((l, j) => `<col min="${j + 1}" max="${j + 1}" width="${Math.min(LARGEUR_MAX, Math.max(LARGEUR_MIN, l))}" customWidth="1"/>`)
    .join('');
  const derniere = `${lettresColonne(champs.length - 1)}${fiches.length + 1}`;
  const feuille =
    ENTETE_XML +
    `<worksheet xmlns="${NS_PRINCIPAL}" xmlns:r="${NS_RELATIONS_DOC}">` +
    `<dimension ref="A1:${derniere}"/>` +
    '<sheetViews><sheetView workbookViewId="0"><pane ySplit="1" topLeftCell="A2" activePane="bottomLeft" state="frozen"/>' +
    '<selection pane="bottomLeft" activeCell="A2" sqref="A2"/></sheetView></sheetViews>' +
    '<sheetFormatPr defaultRowHeight="15"/>' +
    `<cols>${colonnes}</cols>` +
    `<sheetData>${lignes.join('')}</sheetData>` +
    '<pageMargins left="0.7" right="0.7" top="0.75" bottom="0.75" header="0.3" footer="0.3"/>' +
    '</worksheet>';

  const classeur =
    ENTETE_XML +
    `<workbook xmlns="${NS_PRINCIPAL}" xmlns:r="${NS_RELATIONS_DOC}">` +
    `<sheets><sheet name="${echapperAttributXml(nomFeuille(module.nomCourt))}" sheetId="1" r:id="rId1"/></sheets></workbook>`;

  const fichiers: Record<string, Uint8Array> = {
    '[Content_Types].xml': strToU8(
      ENTETE_XML +
        '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">' +
        '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>' +
        '<Default Extension="xml" ContentType="application/xml"/>' +
        '<Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>' +
        '<Override PartName="/xl/worksheets/sheet1.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>' +
        '<Override PartName="/xl/styles.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml"/>' +
        '<Override PartName="/xl/sharedStrings.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml"/>' +
        '</Types>',
    ),
    '_rels/.rels': strToU8(
      ENTETE_XML +
        `<Relationships xmlns="${NS_RELATIONS_PAQUET}">` +
        `<Relationship Id="rId1" Type="${NS_RELATIONS_DOC}/officeDocument" Target="xl/workbook.xml"/></Relationships>`,
    ),
    'xl/workbook.xml': strToU8(classeur),
    'xl/_rels/workbook.xml.rels': strToU8(
      ENTETE_XML +
        `<Relationships xmlns="${NS_RELATIONS_PAQUET}">` +
        `<Relationship Id="rId1" Type="${NS_RELATIONS_DOC}/worksheet" Target="worksheets/sheet1.xml"/>` +
        `<Relationship Id="rId2" Type="${NS_RELATIONS_DOC}/styles" Target="styles.xml"/>` +
        `<Relationship Id="rId3" Type="${NS_RELATIONS_DOC}/sharedStrings" Target="sharedStrings.xml"/></Relationships>`,
    ),
    'xl/worksheets/sheet1.xml': strToU8(feuille),
    'xl/styles.xml': strToU8(stylesXml(devise)),
    'xl/sharedStrings.xml': strToU8(partages.xml()),
  };
  return zipSync(fichiers, { level: 6 });
}
