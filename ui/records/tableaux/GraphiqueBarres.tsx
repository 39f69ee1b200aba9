// One bar chart drawn by uPlot on a canvas: categories along the bottom, bar series (and an
// optional line) over them, colours from the theme's variables, redrawn when the box or the
// theme changes. The canvas is hidden from assistive technology: the table beside it holds the
// same numbers. A click on a bar's column reports its category.
import { useEffect, useRef } from 'preact/hooks';
import uPlot from 'uplot';
import 'uplot/dist/uPlot.min.css';

export interface SerieGraphique {
  libelle: string;
  valeurs: readonly number[];
  /** A CSS colour or a theme variable name ("--quorix-accent"). */
  couleur: string;
  genre: 'barre' | 'ligne';
}

export interface ProprietesGraphique {
  categories: readonly string[];
  series: readonly SerieGraphique[];
  /** Text of a value on the axis. */
  formatAxe?: (v: number) => string;
  onClic?: (index: number) => void;
  hauteur?: number;
}

const HAUTEUR_DEFAUT = 220;

function couleur(element: Element, c: string): string {
  return c.startsWith('--') ? getComputedStyle(element).getPropertyValue(c).trim() || '#1d3f91' : c;
}

/** Axis ticks shortened: 1 250 000 → "1,3 M", 45 000 → "45 k". */
export function texteCourt(v: number): string {
  const a = Math.abs(v);
  if (a >= 1e9) return `${(v / 1e9).toLocaleString('fr-FR', { maximumFractionDigits: 1 })} Md`;
  if (a >= 1e6) return `${(v / 1e6).toLocaleString('fr-FR', { maximumFractionDigits: 1 })} M`;
  if (a >= 1e3) return `${(v / 1e3).toLocaleString('fr-FR', { maximumFractionDigits: 1 })} k`;
  return v.toLocaleString('fr-FR', { maximumFractionDigits: 1 });
}

function options(boite: HTMLElement, p: ProprietesGraphique, largeur: number): uPlot.Options {
  const texte = couleur(boite, '--quorix-text-muted');
  const grille = couleur(boite, '--quorix-border');
  const n = p.categories.length;
  const barres = p.series.filter((s) => s.genre === 'barre').length;
  return {
    width: largeur,
    height: p.hauteur ?? HAUTEUR_DEFAUT,
    legend: { show: false },
    cursor: { drag: { x: false, y: false }, points: { show: false }, y: false },
    scales: {
      x: { time: false, range: [-0.5, n - 0.5] },
      // Bars stand on zero: the value axis always holds it, with a little room above and below.
      y: {
        range: (_u, min, max) => {
          const bas = Math.min(0, min ?? 0);
          const haut = Math.max(0, max ?? 0);
          const marge = (haut - bas) * 0.08 || 1;
          return [bas < 0 ? bas - marge : 0, haut > 0 ? haut + marge : bas < 0 ? 0 : 1];
        },
      },
    },
    axes: [
      {
        stroke: texte,
        grid: { show: false },
        ticks: { show: false },
        splits: () => Array.from({ length: n }, (_, i) => i),
        values: (_u, splits) => {
          // As many labels as the width holds (about 64 px each), cut to their room; the table
          // beside the chart has them whole.
          const place = Math.max(1, Math.floor((largeur - 60) / 64));
          const pas = Math.ceil(n / place);
          const caracteres = Math.max(4, Math.floor(((largeur - 60) / n) * pas / 6.5));
          return splits.map((i) => {
            if (i % pas !== (n - 1) % pas) return '';
            const l = p.categories[i] ?? '';
            return l.length > caracteres ? l.slice(0, caracteres - 1) + '…' : l;
          });
        },
        font: '11px system-ui, sans-serif',
      },
      {
        stroke: texte,
        grid: { stroke: grille, width: 1 },
        ticks: { show: false },
        values: (_u, splits) => splits.map(p.formatAxe ?? texteCourt),
        size: 52,
        font: '11px system-ui, sans-serif',
      },
    ],
    series: [
      {},
      ...p.series.map((s) => {
        const c = couleur(boite, s.couleur);
        return s.genre === 'barre'
          ? {
              label: s.libelle,
              fill: c,
              stroke: c,
              width: 0,
              paths: uPlot.paths.bars!({ size: [barres > 1 ? 0.7 : 0.6, 64] }),
              points: { show: false },
            }
          : { label: s.libelle, stroke: c, width: 2, points: { show: true, size: 6, fill: c } };
      }),
    ],
  };
}

export function GraphiqueBarres(p: ProprietesGraphique) {
  const boite = useRef<HTMLDivElement>(null);
  const props = useRef(p);
  props.current = p;

  useEffect(() => {
    const element = boite.current;
    if (!element) return;
    let graphique: uPlot | null = null;
    const donnees = (): uPlot.AlignedData => [
      props.current.categories.map((_, i) => i),
      ...props.current.series.map((s) => [...s.valeurs]),
    ];
    const dessiner = () => {
      graphique?.destroy();
      const largeur = Math.max(200, Math.floor(element.clientWidth));
      graphique = new uPlot(options(element, props.current, largeur), donnees(), element);
      graphique.over.addEventListener('click', () => {
        const i = graphique?.cursor.idx;
        if (i !== null && i !== undefined) props.current.onClic?.(i);
      });
      graphique.over.style.cursor = props.current.onClic ? 'pointer' : 'default';
      element.dataset.dessine = 'oui';
    };
    dessiner();
    let largeurVue = element.clientWidth;
    const taille = new ResizeObserver(() => {
      if (Math.abs(element.clientWidth - largeurVue) < 2) return;
      largeurVue = element.clientWidth;
      graphique?.setSize({ width: Math.max(200, Math.floor(largeurVue)), height: props.current.hauteur ?? HAUTEUR_DEFAUT });
    });
    taille.observe(element);
    // A theme change redraws with the new colours.
    const theme = new MutationObserver(dessiner);
    theme.observe(document.documentElement, { attributes: true, attributeFilter: ['data-theme'] });
    return () => {
      taille.disconnect();
      theme.disconnect();
      graphique?.destroy();
    };
  }, [p.categories.join('\u0000'), p.series.map((s) => s.valeurs.join(',')).join(';')]);

  return <div ref={boite} class="quorix-graphique" aria-hidden="true" />;
}
