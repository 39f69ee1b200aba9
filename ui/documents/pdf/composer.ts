// The PDF layout of a document definition, as the declarative builder's document: band,
// header, double rule, title, striped table with repeated header row, totals, signature block
// and numbered footers. Pure: no builder is loaded here.
import { COULEURS, geometriePage, nomPied, PADDINGS } from '../geometrie';
import { imagesDocument, textesSignature, type ImagesDocument } from '../images';
import { svgGraphique } from '../graphique';
import type { AlignementH, DefinitionDocument, SectionDocument, TripletAlignement } from '../types';

/** The builder's document shape, kept loose: the builder checks it itself. */
export type DocumentPdf = Record<string, unknown>;
type Bloc = Record<string, unknown>;

const MARGE_BAS_PT = 42;
const LARGEUR_CENTRE_PT = 108;
const LARGEUR_SIGNATURE_PT = 240;

/** Extra space of a cell's vertical placement, from its own triple. */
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

/** What a table is drawn from: the main table's members of a definition, or a section's. */
type DonneesTableau = Pick<
  DefinitionDocument,
  'entetes' | 'lignes' | 'ligneTotaux' | 'alignements' | 'alignementsEntetes' | 'alignementsCellules' | 'largeursColonnes' | 'densiteTableau' | 'orientation'
>;

function largeurs(def: DonneesTableau): string[] {
  const n = def.entetes.length;
  if (def.largeursColonnes && def.largeursColonnes.length === n) return def.largeursColonnes;
  return def.entetes.map(() => (100 / Math.max(1, n)).toFixed(3) + '%');
}

function cellule(texte: string, h: AlignementH, triplet: TripletAlignement | undefined, extra: Bloc = {}): Bloc {
  const [haut, bas] = espacementVertical(triplet);
  return { text: texte, alignment: h, margin: [0, haut, 0, bas], ...extra };
}

function tableau(def: DonneesTableau): Bloc {
  const aligne = (j: number): AlignementH => def.alignements?.[j] ?? 'left';
  const tete = def.entetes.map((e, j) => {
    const t = def.alignementsEntetes?.[j];
    return cellule(e, t?.h ?? aligne(j), t, { bold: true, color: '#FFFFFF', fillColor: COULEURS.bleu });
  });
  const corps = def.lignes.map((ligne, i) =>
    def.entetes.map((_e, j) => {
      const t = def.alignementsCellules?.[i]?.[j];
      const fond = i % 2 === 1 ? { fillColor: COULEURS.ligneAlternee } : {};
      return cellule(ligne[j] ?? '', t?.h ?? aligne(j), t, fond);
    }),
  );
  const body = [tete, ...corps];
  if (def.ligneTotaux) {
    body.push(def.entetes.map((_e, j) => ({ text: def.ligneTotaux![j] ?? '', alignment: aligne(j), bold: true, fillColor: COULEURS.totaux })));
  }
  const densite = PADDINGS[def.densiteTableau ?? 'normal'];
  const horizontal = def.orientation === 'landscape' ? densite.pdfH : Math.max(3.5, densite.pdfH - 0.5);
  const dernier = body.length;
  const nbColonnes = def.entetes.length;
  return {
    fontSize: taillePoliceTableau(def.orientation, nbColonnes),
    table: { headerRows: 1, dontBreakRows: true, widths: largeurs(def), body },
    layout: {
      hLineWidth: (i: number) => (i === 0 || i === 1 || i === dernier ? 0.9 : 0.65),
      hLineColor: (i: number) => (i === 0 || i === dernier ? COULEURS.filetExterieur : COULEURS.filetInterieur),
      vLineWidth: (i: number) => (i === 0 || i === nbColonnes ? 0.9 : 0.65),
      vLineColor: (i: number) => (i === 0 || i === nbColonnes ? COULEURS.filetExterieur : COULEURS.filetInterieur),
      paddingLeft: () => horizontal,
      paddingRight: () => horizontal,
      paddingTop: () => densite.pdfV,
      paddingBottom: () => densite.pdfV,
    },
  };
}

const HAUTEUR_GRAPHIQUE_PT = 110;

/** A part after the main table: its title, its chart, then its table (or its empty text). */
function section(s: SectionDocument, largeurPt: number, orientation: DefinitionDocument['orientation']): Bloc[] {
  const blocs: Bloc[] = [{ text: s.titre, bold: true, fontSize: 10.5, color: COULEURS.bleu, margin: [0, 14, 0, 6], headlineLevel: 2 }];
  if (s.graphique) blocs.push({ svg: svgGraphique(s.graphique, largeurPt, HAUTEUR_GRAPHIQUE_PT, s.titre), width: largeurPt, margin: [0, 0, 0, 6] });
  if (s.lignes.length === 0) {
    if (s.vide) blocs.push({ text: s.vide, italics: true, color: COULEURS.pied, fontSize: 9 });
    return blocs;
  }
  blocs.push(tableau({ entetes: s.entetes, lignes: s.lignes, alignements: s.alignements, orientation, densiteTableau: 'compact' }));
  return blocs;
}

function entete(def: DefinitionDocument, images: ImagesDocument): Bloc {
  const s = def.structure;
  const droite = [
    ...(s.mentionsDroite ?? '').split('\n').filter((l) => l !== ''),
    ...(def.reference ? ['Réf. : ' + def.reference] : []),
    'Date : ' + def.dateDocument,
  ];
  return {
    columnGap: 10,
    margin: [0, 0, 0, 10],
    columns: [
      {
        width: '*',
        stack: [s.nomOrganisme ?? '', ...(s.niveaux ?? [])].map((t) => ({ text: t })),
        bold: true,
        fontSize: 9.5,
        color: COULEURS.bleu,
      },
      {
        width: LARGEUR_CENTRE_PT,
        stack: images.logo ? [{ image: images.logo, fit: [96, 54], alignment: 'center' }] : [],
      },
      { width: '*', stack: droite.map((t) => ({ text: t })), alignment: 'right', fontSize: 8.5, color: COULEURS.enteteTexte },
    ],
  };
}

function signature(def: DefinitionDocument, images: ImagesDocument): Bloc {
  const t = textesSignature(def.structure, def.dateDocument);
  const pile: Bloc[] = [
    { text: t.faitA, fontSize: 8.5, color: COULEURS.signature },
    { text: t.fonction, bold: true, fontSize: 10 },
  ];
  const visuels: Bloc[] = [];
  if (images.signature) visuels.push({ image: images.signature, fit: [105, 64], width: 105 });
  if (images.cachet) visuels.push({ image: images.cachet, fit: [72, 72], width: 72 });
  if (visuels.length > 0) {
    pile.push({ columns: [{ width: '*', text: '' }, ...visuels, { width: '*', text: '' }], columnGap: 8, margin: [0, 4, 0, 2] });
    pile.push({ text: 'Signature importée', fontSize: 7, italics: true, color: '#64748B' });
  } else {
    pile.push({ text: 'Signature et cachet', fontSize: 8, color: COULEURS.pied, margin: [0, 18, 0, 32] });
  }
  if (t.nom) pile.push({ text: t.nom, bold: true, fontSize: 10, color: COULEURS.bleu });
  return {
    margin: [0, 22, 0, 0],
    unbreakable: true,
    columns: [{ width: '*', text: '' }, { width: LARGEUR_SIGNATURE_PT, stack: pile, alignment: 'center' }],
  };
}

export function composerPdf(def: DefinitionDocument, images: ImagesDocument = imagesDocument(def.structure)): DocumentPdf {
  const g = geometriePage(def.orientation);
  const l = g.largeurUtilePt;
  const bleu = Math.round(0.74 * l);
  const contenu: Bloc[] = [
    {
      canvas: [
        { type: 'rect', x: 0, y: 0, w: bleu, h: 5, color: COULEURS.bleu },
        { type: 'rect', x: bleu, y: 0, w: l - bleu, h: 5, color: COULEURS.or },
      ],
      margin: [0, 0, 0, 10],
    },
    entete(def, images),
    {
      canvas: [
        { type: 'line', x1: 0, y1: 0, x2: l, y2: 0, lineWidth: 1.5, lineColor: COULEURS.bleu },
        { type: 'line', x1: 0, y1: 3, x2: l, y2: 3, lineWidth: 0.8, lineColor: COULEURS.or },
      ],
      margin: [0, 0, 0, 14],
    },
    { text: def.titre.toLocaleUpperCase('fr'), alignment: 'center', fontSize: 13.5, bold: true, color: COULEURS.texte, margin: [0, 0, 0, 12] },
    tableau(def),
    ...(def.sections ?? []).flatMap((s) => section(s, l, def.orientation)),
  ];
  if (def.signable) contenu.push(signature(def, images));
  const pied = nomPied(def.orientation);
  return {
    pageSize: 'A4',
    pageOrientation: def.orientation === 'landscape' ? 'landscape' : 'portrait',
    pageMargins: [g.margePt, g.margePt, g.margePt, MARGE_BAS_PT],
    info: { title: def.titre, creator: 'QUORIX Réclamia Pro' },
    defaultStyle: { font: 'Roboto', fontSize: g.taillePolicePt, color: COULEURS.texte },
    content: contenu,
    footer: (page: number, total: number) => ({
      text: pied + ' · Page ' + page + ' sur ' + total,
      alignment: 'right',
      fontSize: 7.5,
      color: COULEURS.pied,
      margin: [g.margePt, 8, g.margePt, 16],
    }),
  };
}
