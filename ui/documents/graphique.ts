// A document's bar chart as plain shapes in a box of the given size, then as SVG markup that the
// PDF builder, the viewer and the print page draw alike. Bars stand on a zero line; a "ligne"
// series joins its points. Every text is escaped.
import { echapperHtml } from './echappement';
import type { GraphiqueDocument } from './types';

export type Forme =
  | { type: 'rect'; x: number; y: number; w: number; h: number; couleur: string }
  | { type: 'ligne'; points: [number, number][]; couleur: string; epaisseur: number }
  | { type: 'texte'; x: number; y: number; texte: string; ancre: 'start' | 'middle' | 'end' };

/** Room kept for the value labels on the left and the category labels below. */
const MARGE_GAUCHE = 46;
const MARGE_BAS = 16;
const GRIS = '#CBD5E1';

/** Axis text: 1 250 000 → "1,3 M", 45 000 → "45 k". */
export function valeurCourte(v: number): string {
  const a = Math.abs(v);
  const f = (x: number) => x.toLocaleString('fr-FR', { maximumFractionDigits: 1 });
  if (a >= 1e9) return `${f(v / 1e9)} Md`;
  if (a >= 1e6) return `${f(v / 1e6)} M`;
  if (a >= 1e3) return `${f(v / 1e3)} k`;
  return f(v);
}

export function formesGraphique(g: GraphiqueDocument, largeur: number, hauteur: number): Forme[] {
  const n = Math.max(1, g.categories.length);
  const valeurs = g.series.flatMap((s) => s.valeurs).filter(Number.isFinite);
  const haut = Math.max(0, ...valeurs);
  const bas = Math.min(0, ...valeurs);
  const etendue = haut - bas || 1;
  const zone = { x: MARGE_GAUCHE, y: 4, w: largeur - MARGE_GAUCHE, h: hauteur - MARGE_BAS - 4 };
  const yDe = (v: number) => zone.y + ((haut - v) / etendue) * zone.h;
  const pas = zone.w / n;
  const formes: Forme[] = [];
  const zero = yDe(0);
  for (const v of new Set([haut, 0, bas])) {
    formes.push({ type: 'ligne', points: [[zone.x, yDe(v)], [zone.x + zone.w, yDe(v)]], couleur: GRIS, epaisseur: 0.5 });
    formes.push({ type: 'texte', x: zone.x - 4, y: yDe(v) + 3, texte: valeurCourte(v), ancre: 'end' });
  }
  const barres = g.series.filter((s) => s.genre === 'barre');
  const largeurBarre = Math.min(28, pas * 0.6);
  for (const s of barres) {
    s.valeurs.forEach((v, i) => {
      if (!Number.isFinite(v) || v === 0) return;
      const x = zone.x + pas * i + (pas - largeurBarre) / 2;
      const y = Math.min(yDe(v), zero);
      formes.push({ type: 'rect', x, y, w: largeurBarre, h: Math.abs(yDe(v) - zero), couleur: s.couleur });
    });
  }
  for (const s of g.series.filter((x) => x.genre === 'ligne')) {
    const points = s.valeurs.map((v, i): [number, number] => [zone.x + pas * i + pas / 2, yDe(Number.isFinite(v) ? v : 0)]);
    formes.push({ type: 'ligne', points, couleur: s.couleur, epaisseur: 1.5 });
  }
  g.categories.forEach((c, i) => {
    if (n > 8 && i % 2 === 1) return;
    formes.push({ type: 'texte', x: zone.x + pas * i + pas / 2, y: hauteur - 3, texte: c.length > 14 ? c.slice(0, 13) + '…' : c, ancre: 'middle' });
  });
  return formes;
}

/** The chart as SVG markup: the PDF builder, the viewer and the print page all draw this. */
export function svgGraphique(g: GraphiqueDocument, largeur: number, hauteur: number, titre: string): string {
  const corps = formesGraphique(g, largeur, hauteur)
    .map((f) => {
      const c = echapperHtml(f.type === 'texte' ? '' : f.couleur);
      if (f.type === 'rect') return `<rect x="${f.x.toFixed(1)}" y="${f.y.toFixed(1)}" width="${f.w.toFixed(1)}" height="${f.h.toFixed(1)}" fill="${c}"/>`;
      if (f.type === 'ligne')
        return `<polyline points="${f.points.map(([x, y]) => `${x.toFixed(1)},${y.toFixed(1)}`).join(' ')}" fill="none" stroke="${c}" stroke-width="${f.epaisseur}"/>`;
      return `<text x="${f.x.toFixed(1)}" y="${f.y.toFixed(1)}" text-anchor="${f.ancre}" font-family="Roboto" font-size="7" fill="#475569">${echapperHtml(f.texte)}</text>`;
    })
    .join('');
  return `<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 ${largeur} ${hauteur}" width="${largeur}" height="${hauteur}" role="img" aria-label="${echapperHtml(titre)}">${corps}</svg>`;
}
