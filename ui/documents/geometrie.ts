// Page geometry, paddings, colours and labels of the A4 documents.
import type { Densite, Orientation } from './types';

export interface GeometriePage {
  largeurPt: number;
  hauteurPt: number;
  largeurUtilePt: number;
  margePt: number;
  margeCssMm: number;
  maxColonnes: number;
  maxChampsVierge: number;
  taillePolicePt: number;
}

const PORTRAIT: GeometriePage = {
  largeurPt: 595.28,
  hauteurPt: 841.89,
  largeurUtilePt: 539,
  margePt: 28,
  margeCssMm: 12,
  maxColonnes: 6,
  maxChampsVierge: 5,
  taillePolicePt: 9,
};
const PAYSAGE: GeometriePage = {
  largeurPt: 841.89,
  hauteurPt: 595.28,
  largeurUtilePt: 786,
  margePt: 28,
  margeCssMm: 10,
  maxColonnes: 9,
  maxChampsVierge: 8,
  taillePolicePt: 8.5,
};

export function geometriePage(o: Orientation | undefined): GeometriePage {
  return o === 'landscape' ? PAYSAGE : PORTRAIT;
}

/** Cell padding of each density: PDF points (horizontal, vertical) and CSS text. */
export const PADDINGS: Readonly<Record<Densite, { pdfH: number; pdfV: number; css: string }>> = {
  compact: { pdfH: 3.5, pdfV: 3, css: '6px 9px' },
  normal: { pdfH: 5, pdfV: 4.8, css: '10px 12px' },
  confort: { pdfH: 7.5, pdfV: 7.2, css: '14px 16px' },
};

export const COULEURS = {
  bleu: '#1D3F91',
  or: '#E8A808',
  texte: '#111318',
  enteteTexte: '#334155',
  signature: '#475569',
  pied: '#5A6070',
  ligneAlternee: '#F8FAFC',
  totaux: '#E4E7EC',
  filetInterieur: '#94A3B8',
  filetExterieur: '#64748B',
} as const;

/** "Portrait (A4 vertical)" / "Paysage (A4 horizontal)": the label in messages. */
export function libelleOrientation(o: Orientation | undefined): string {
  return o === 'landscape' ? 'Paysage (A4 horizontal)' : 'Portrait (A4 vertical)';
}

/** "Portrait" / "Paysage". */
export function motOrientation(o: Orientation | undefined): string {
  return o === 'landscape' ? 'Paysage' : 'Portrait';
}

/** "A4 Portrait" / "A4 Paysage": the footer name. */
export function nomPied(o: Orientation | undefined): string {
  return 'A4 ' + motOrientation(o);
}

/** The band's CSS background: blue over `partBleue` of the width, then gold. */
export function degradeBande(partBleue: number): string {
  const p = Math.round(partBleue * 1000) / 10;
  return `linear-gradient(90deg,${COULEURS.bleu} 0 ${p}%,${COULEURS.or} ${p}% 100%)`;
}
