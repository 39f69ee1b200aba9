// The PDF painter: the page model as the declarative builder's document (pdfmake). Each block
// kind has its painter; the builder cuts the flow into pages, repeats the table's header row,
// keeps rows and the signature block whole, and numbers the footers. Pure: no builder is loaded.
import { COULEURS, geometriePage, PADDINGS } from '../geometrie';
import { imagesDocument, type ImagesDocument } from '../images';
import { svgGraphique } from '../graphique';
import { composerPages } from '../page/composition';
import { texteDroitPied, type BlocTableau, type BlocPage, type CellulePage, type ModelePage, type Peintres } from '../page/modele';
import type { DefinitionDocument, Orientation, TripletAlignement } from '../types';

/** The builder's document shape, kept loose: the builder checks it itself. */
export type DocumentPdf = Record<string, unknown>;
type Bloc = Record<string, unknown>;

const MARGE_BAS_PT = 42;
const LARGEUR_CENTRE_PT = 108;
const LARGEUR_SIGNATURE_PT = 240;
const HAUTEUR_GRAPHIQUE_PT = 110;
const LARGEUR_MONTANTS_PT = 250;

/** Thin grey frame of a box (parties, amounts). */
const CADRE = {
  hLineWidth: () => 0.65,
  vLineWidth: () => 0.65,
  hLineColor: () => COULEURS.filetInterieur,
  vLineColor: () => COULEURS.filetInterieur,
  paddingLeft: () => 6,
  paddingRight: () => 6,
  paddingTop: () => 4,
  paddingBottom: () => 4,
};

/** Extra space of a cell's vertical placement, from its own triple (the builder has no vertical alignment). */
export function espacementVertical(t: TripletAlignement | undefined): [number, number] {
  const c = t?.pad === 'confort' ? 4 : t?.pad === 'compact' ? 1.5 : 2.5;
  if (t?.v === 'top') return [0, 2 * c];
  if (t?.v === 'bottom') return [2 * c, 0];
  return t?.pad === 'confort' ? [c, c] : [0, 0];
}

export function taillePoliceTableau(orientation: string | undefined, colonnes: number): number {
  if (orientation === 'landscape') return colonnes >= 8 ? 8 : 8.5;
  return colonnes >= 6 ? 8.2 : 9;
}

interface Contexte {
  orientation: Orientation;
  largeurPt: number;
}

function cellule(c: CellulePage, extra: Bloc = {}): Bloc {
  const [haut, bas] = espacementVertical(c);
  return { text: c.texte, alignment: c.h, margin: [0, haut, 0, bas], ...extra };
}

function tableau(t: BlocTableau, { orientation }: Contexte): Bloc {
  const n = t.entete.length;
  const body: Bloc[][] = [
    t.entete.map((c) => cellule(c, { bold: true, color: '#FFFFFF', fillColor: COULEURS.bleu })),
    ...t.lignes.map((l) => l.cellules.map((c) => cellule(c, l.paire ? { fillColor: COULEURS.ligneAlternee } : {}))),
  ];
  if (t.totaux) body.push(t.totaux.map((c) => ({ text: c.texte, alignment: c.h, bold: true, fillColor: COULEURS.totaux })));
  const densite = PADDINGS[t.densite];
  const horizontal = orientation === 'landscape' ? densite.pdfH : Math.max(3.5, densite.pdfH - 0.5);
  const dernier = body.length;
  return {
    fontSize: taillePoliceTableau(orientation, n),
    table: { headerRows: 1, dontBreakRows: true, widths: t.largeurs ?? t.entete.map(() => (100 / Math.max(1, n)).toFixed(3) + '%'), body },
    layout: {
      hLineWidth: (i: number) => (i === 0 || i === 1 || i === dernier ? 0.9 : 0.65),
      hLineColor: (i: number) => (i === 0 || i === dernier ? COULEURS.filetExterieur : COULEURS.filetInterieur),
      vLineWidth: (i: number) => (i === 0 || i === n ? 0.9 : 0.65),
      vLineColor: (i: number) => (i === 0 || i === n ? COULEURS.filetExterieur : COULEURS.filetInterieur),
      paddingLeft: () => horizontal,
      paddingRight: () => horizontal,
      paddingTop: () => densite.pdfV,
      paddingBottom: () => densite.pdfV,
    },
  };
}

const PEINTRES: Peintres<Bloc[], Contexte> = {
  bande: (b, { largeurPt: l }) => {
    const bleu = Math.round(b.partBleue * l);
    return [
      {
        canvas: [
          { type: 'rect', x: 0, y: 0, w: bleu, h: 5, color: COULEURS.bleu },
          { type: 'rect', x: bleu, y: 0, w: l - bleu, h: 5, color: COULEURS.or },
        ],
        margin: [0, 0, 0, 10],
      },
    ];
  },
  // The three columns, then the double rule under them.
  entete: (b, { largeurPt: l }) => [
    {
      columnGap: 10,
      margin: [0, 0, 0, 10],
      columns: [
        { width: '*', stack: [b.organisme, ...b.niveaux].map((t) => ({ text: t })), bold: true, fontSize: 9.5, color: COULEURS.bleu },
        { width: LARGEUR_CENTRE_PT, stack: b.logo ? [{ image: b.logo, fit: [96, 54], alignment: 'center' }] : [] },
        { width: '*', stack: b.references.map((t) => ({ text: t })), alignment: 'right', fontSize: 8.5, color: COULEURS.enteteTexte },
      ],
    },
    {
      canvas: [
        { type: 'line', x1: 0, y1: 0, x2: l, y2: 0, lineWidth: 1.5, lineColor: COULEURS.bleu },
        { type: 'line', x1: 0, y1: 3, x2: l, y2: 3, lineWidth: 0.8, lineColor: COULEURS.or },
      ],
      margin: [0, 0, 0, 14],
    },
  ],
  titre: (b) => [{ text: b.texte, alignment: 'center', fontSize: 13.5, bold: true, color: COULEURS.texte, margin: [0, 0, 0, 12] }],
  parties: (b) => [
    {
      columnGap: 12,
      margin: [0, 0, 0, 12],
      columns: b.cadres.map((c) => ({
        width: '*',
        table: {
          widths: ['*'],
          body: [
            [
              {
                stack: [
                  { text: c.titre.toLocaleUpperCase('fr'), fontSize: 7, bold: true, color: COULEURS.pied },
                  ...c.lignes.map((l, i) => (i === 0 ? { text: l, bold: true, fontSize: 10, color: COULEURS.bleu } : { text: l, fontSize: 8.5, color: COULEURS.enteteTexte })),
                ],
              },
            ],
          ],
        },
        layout: CADRE,
      })),
    },
  ],
  tableau: (b, c) => [tableau(b, c)],
  montants: (b) => [
    {
      margin: [0, 8, 0, 4],
      unbreakable: true,
      columns: [
        { width: '*', text: '' },
        {
          width: LARGEUR_MONTANTS_PT,
          table: {
            widths: ['*', 'auto'],
            body: b.lignes.map((l) => [
              { text: l.libelle, bold: l.fort === true, fillColor: l.fort ? COULEURS.totaux : undefined },
              { text: l.valeur, alignment: 'right', bold: l.fort === true, fillColor: l.fort ? COULEURS.totaux : undefined },
            ]),
          },
          layout: CADRE,
        },
      ],
    },
  ],
  mentions: (b) => [
    {
      margin: [0, 6, 0, 0],
      stack: b.mentions.map((m) => ({
        text: m.titre ? [{ text: m.titre + ' : ', bold: true }, m.texte] : m.texte,
        bold: m.fort === true,
        fontSize: 9,
        margin: [0, 2, 0, 2],
      })),
    },
  ],
  section: (b, c) => [{ text: b.titre, bold: true, fontSize: 10.5, color: COULEURS.bleu, margin: [0, 14, 0, 6], headlineLevel: 2 }, ...peindreBlocs(b.blocs, c)],
  graphique: (b, { largeurPt }) => [{ svg: svgGraphique(b.graphique, largeurPt, HAUTEUR_GRAPHIQUE_PT, b.libelle), width: largeurPt, margin: [0, 0, 0, 6] }],
  note: (b) => [{ text: b.texte, italics: true, color: COULEURS.pied, fontSize: 9 }],
  signature: (b) => {
    const pile: Bloc[] = [
      { text: b.faitA, fontSize: 8.5, color: COULEURS.signature },
      { text: b.fonction, bold: true, fontSize: 10 },
    ];
    const visuels: Bloc[] = [];
    if (b.signature) visuels.push({ image: b.signature, fit: [105, 64], width: 105 });
    if (b.cachet) visuels.push({ image: b.cachet, fit: [72, 72], width: 72 });
    if (visuels.length > 0) {
      pile.push({ columns: [{ width: '*', text: '' }, ...visuels, { width: '*', text: '' }], columnGap: 8, margin: [0, 4, 0, 2] });
      pile.push({ text: 'Signature importée', fontSize: 7, italics: true, color: '#64748B' });
    } else {
      pile.push({ text: 'Signature et cachet', fontSize: 8, color: COULEURS.pied, margin: [0, 18, 0, 32] });
    }
    if (b.nom) pile.push({ text: b.nom, bold: true, fontSize: 10, color: COULEURS.bleu });
    return [{ margin: [0, 22, 0, 0], unbreakable: true, columns: [{ width: '*', text: '' }, { width: LARGEUR_SIGNATURE_PT, stack: pile, alignment: 'center' }] }];
  },
};

function peindreBlocs(blocs: BlocPage[], c: Contexte): Bloc[] {
  return blocs.flatMap((b) => (PEINTRES[b.genre] as (b: BlocPage, c: Contexte) => Bloc[])(b, c));
}

/** The builder's document for one page model (the whole flow). */
export function peindrePdf(page: ModelePage): DocumentPdf {
  const g = geometriePage(page.orientation);
  return {
    pageSize: 'A4',
    pageOrientation: page.orientation,
    pageMargins: [g.margePt, g.margePt, g.margePt, MARGE_BAS_PT],
    info: { title: page.titreDocument, creator: 'QUORIX Réclamia Pro' },
    defaultStyle: { font: 'Roboto', fontSize: g.taillePolicePt, color: COULEURS.texte },
    content: peindreBlocs(page.blocs, { orientation: page.orientation, largeurPt: g.largeurUtilePt }),
    footer: (numero: number, total: number) => {
      const droite = { text: texteDroitPied(page.pied, numero, total), alignment: 'right' };
      const style = { fontSize: 7.5, color: COULEURS.pied, margin: [g.margePt, 8, g.margePt, 16] };
      return page.pied.gauche ? { columns: [{ text: page.pied.gauche }, droite], ...style } : { ...droite, ...style };
    },
  };
}

/** Lays a definition out and paints it for the builder; `images` as the organisation enables them unless given. */
export function composerPdf(def: DefinitionDocument, images: ImagesDocument = imagesDocument(def.structure)): DocumentPdf {
  return peindrePdf(composerPages(def, 'pdf', images)[0]!);
}
