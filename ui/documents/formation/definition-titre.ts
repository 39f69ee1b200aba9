// The certificate or diploma as the PDF builder's document: A4 portrait, band, issuer header,
// double rule, title, learner, statement, summary table, signature block and footer. Pure data:
// the images come in as data URLs.
import { EMETTEUR_NOM, EMETTEUR_SIGNATAIRE_NOM, EMETTEUR_SIGNATAIRE_TITRE, EMETTEUR_SLOGAN, EMETTEUR_VILLE } from './emetteur';
import {
  declarationComplete,
  lignesTableau,
  piedDroit,
  piedGauche,
  texteFaitA,
  texteWhatsAppEmetteur,
  titreDocument,
  type ParametresTitre,
} from './titre';

export interface ImagesEmetteur {
  logo: string;
  signature: string;
  cachet: string;
}

type Bloc = Record<string, unknown>;

const BLEU = '#1D3F91';
const OR = '#E8A808';
const GRIS_FONCE = '#334155';
const GRIS = '#475569';
const GRIS_DOUX = '#5A6070';
/** Width of the text area: 595.28 pt less 36 pt margins on both sides, rounded as drawn. */
const LARGEUR_UTILE = 523;

const rectangle = (x: number, w: number, couleur: string) => ({ type: 'rect', x, y: 0, w, h: 8, color: couleur });
const ligne = (x1: number, x2: number, y: number, epaisseur: number, couleur: string) => ({ type: 'line', x1, y1: y, x2, y2: y, lineWidth: epaisseur, lineColor: couleur });

function entete(p: ParametresTitre, images: ImagesEmetteur): Bloc {
  return {
    margin: [0, 0, 0, 14],
    columns: [
      {
        width: '*',
        stack: [
          { text: EMETTEUR_NOM, bold: true, fontSize: 16, color: BLEU },
          { text: EMETTEUR_SLOGAN, italics: true, fontSize: 8.5, color: GRIS },
          { text: texteWhatsAppEmetteur(), fontSize: 8.5, color: GRIS_FONCE, margin: [0, 3, 0, 0] },
        ],
      },
      { width: 130, stack: [{ image: images.logo, fit: [120, 60], alignment: 'center' }] },
      {
        width: '*',
        alignment: 'right',
        stack: [
          { text: `Réf. : ${p.reference}`, bold: true, fontSize: 9 },
          { text: `Réussite : ${p.dateReussite}`, fontSize: 8.5, color: GRIS_FONCE },
          { text: `Délivré le : ${p.dateDelivrance}`, fontSize: 8.5, color: GRIS_FONCE },
        ],
      },
    ],
  };
}

function tableau(p: ParametresTitre): Bloc {
  return {
    margin: [24, 0, 24, 28],
    table: {
      widths: ['*', '*'],
      body: lignesTableau(p).map(([gauche, droite]) => [
        { text: gauche, bold: true, fillColor: '#F8FAFC' },
        { text: droite },
      ]),
    },
    layout: {
      hLineWidth: () => 0.75,
      vLineWidth: () => 0.75,
      hLineColor: () => '#94A3B8',
      vLineColor: () => '#94A3B8',
      paddingLeft: () => 8,
      paddingRight: () => 8,
      paddingTop: () => 6,
      paddingBottom: () => 6,
    },
  };
}

function signature(p: ParametresTitre, images: ImagesEmetteur): Bloc {
  return {
    unbreakable: true,
    columns: [
      { width: '*', text: '' },
      {
        width: 270,
        alignment: 'center',
        stack: [
          { text: texteFaitA(p, EMETTEUR_VILLE), fontSize: 9, color: GRIS },
          { text: `POUR ${EMETTEUR_NOM}`, bold: true, fontSize: 8.5, color: BLEU, margin: [0, 4, 0, 0] },
          { text: EMETTEUR_SIGNATAIRE_TITRE, bold: true, fontSize: 12, margin: [0, 2, 0, 4] },
          {
            columns: [
              { width: '*', text: '' },
              { width: 118, image: images.signature, fit: [118, 76] },
              { width: 94, image: images.cachet, fit: [94, 94] },
              { width: '*', text: '' },
            ],
            columnGap: 10,
          },
          { canvas: [ligne(20, 250, 0, 1.2, OR)], margin: [0, 6, 0, 4] },
          { text: EMETTEUR_SIGNATAIRE_NOM, bold: true, fontSize: 11.5, color: BLEU },
        ],
      },
    ],
  };
}

export function definitionTitre(p: ParametresTitre, images: ImagesEmetteur): Bloc {
  return {
    pageSize: 'A4',
    pageOrientation: 'portrait',
    pageMargins: [36, 32, 36, 40],
    info: { title: titreDocument(p), author: EMETTEUR_NOM, subject: p.apprenant },
    defaultStyle: { font: 'Roboto', fontSize: 10, color: '#111318' },
    content: [
      { canvas: [rectangle(0, 390, BLEU), rectangle(390, 133, OR)], margin: [0, 0, 0, 16] },
      entete(p, images),
      { canvas: [ligne(0, LARGEUR_UTILE, 0, 1.8, BLEU), ligne(0, LARGEUR_UTILE, 3, 0.9, OR)], margin: [0, 0, 0, 26] },
      { text: titreDocument(p), alignment: 'center', bold: true, fontSize: 17, color: BLEU, margin: [0, 0, 0, 14] },
      { text: 'Décerné à', alignment: 'center', fontSize: 11, color: GRIS_DOUX },
      { text: p.apprenant, alignment: 'center', bold: true, fontSize: 20, margin: [0, 0, 0, 18] },
      { text: declarationComplete(p), alignment: 'center', fontSize: 11.5, lineHeight: 1.5, margin: [24, 0, 24, 20] },
      tableau(p),
      signature(p, images),
    ],
    footer: (page: number, pages: number) => ({
      margin: [36, 8, 36, 14],
      columns: [
        { text: piedGauche(), fontSize: 7.5, color: GRIS_DOUX, width: '*' },
        { text: piedDroit(p, page, pages), fontSize: 7.5, color: GRIS_DOUX, alignment: 'right', width: 'auto' },
      ],
    }),
  };
}
