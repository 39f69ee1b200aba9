// Windowed rendering of a list that scrolls with the page: only the rows in and near the viewport
// are in the document, empty spaces of the right height stand for the others, so the page keeps
// the height of the whole list (scroll positions stay meaningful and can be restored). Drawn rows
// are measured and their heights remembered per module (memoire-fenetre), so rows of varying
// height lay out exactly as they did when the list is shown again. The row holding the focus
// stays drawn, and the arrow keys move the focus through the whole list, drawn or not.
//
// Contract with the table: the element given `corps` holds the rows and the empty spaces as its
// direct children; every drawn row carries `aria-rowindex` = its index in the list + 2 (the
// header row is 1).
import type { RefObject } from 'preact';
import { useLayoutEffect, useMemo, useRef, useState } from 'preact/hooks';
import { decalages, ligneA, morceaux, plageVisible, type Morceau } from './fenetre';
import { hauteursLignes, noterPremiereLigne, prendreAncre } from './memoire-fenetre';
import { mediane } from '../../base/statistiques';

/** Rows are drawn at least this far (px) beyond each edge of the viewport. */
const MARGE_MIN = 400;
/** Rows moved by PageUp / PageDown when the viewport tells nothing better. */
const LIGNES_PAR_PAGE = 10;
const SELECTEUR_CONTROLES = 'input:not([disabled]), button:not([disabled]), select:not([disabled]), a[href], [tabindex]:not([tabindex="-1"])';

export interface OptionsFenetre {
  /** Unique row keys of the visible list, in order (a new array when the list changes). */
  cles: readonly string[];
  moduleId: string;
  /** Which table: heights are remembered per module and table kind. */
  sorte: 'complete' | 'telephone';
  /** Row height assumed before any row is measured. */
  estimee: number;
}

export interface FenetreLignes<E extends HTMLElement> {
  corps: RefObject<E | null>;
  /** Rows to draw and empty spaces, in order. */
  morceaux: Morceau[];
  surTouche(e: KeyboardEvent): void;
  surFocus(e: FocusEvent): void;
  surPerteFocus(e: FocusEvent): void;
}

interface Vue {
  /** Viewport top in list coordinates (negative while the list starts below it). */
  haut: number;
  hauteur: number;
}

interface Ancre {
  cles: readonly string[];
  cle: string;
  /** The row's top in list coordinates, as laid out. */
  top: number;
}

const hauteurFenetre = () => (typeof window === 'undefined' ? 800 : window.innerHeight || 800);
const marge = (v: Vue) => Math.max(MARGE_MIN, v.hauteur / 2);
const indexLigne = (el: Element): number => Number(el.getAttribute('aria-rowindex')) - 2;

export function useFenetreLignes<E extends HTMLElement>(o: OptionsFenetre): FenetreLignes<E> {
  const corps = useRef<E>(null);
  const memoire = hauteursLignes(`${o.moduleId}|${o.sorte}`);
  const [version, setVersion] = useState(0);
  const [, redessiner] = useState(0);
  const vue = useRef<Vue>({ haut: 0, hauteur: hauteurFenetre() });
  const d = useMemo(() => decalages(o.cles, memoire.hauteurs, memoire.estimee ?? o.estimee), [o.cles, memoire, version]);

  // The drawn range, recomputed for a new list here and when the viewport leaves it.
  const plage = useRef<[number, number]>([0, 0]);
  const plagePour = useRef<Float64Array | null>(null);
  if (plagePour.current !== d) {
    plage.current = calculerPlage(d, vue.current);
    plagePour.current = d;
  }
  const focus = useRef<string | null>(null);
  const demande = useRef<{ cle: string; place: number } | null>(null);
  const ancre = useRef<Ancre | null>(null);
  // A user's scroll whose first row was not drawn yet (a jump): noted once the rows are drawn.
  const defilementANoter = useRef(false);
  // Scroll events in the frames after a resize come from the reflow, not from the user.
  const apresRedimension = useRef(false);
  // A table drawn after a layout switch starts at the row that was at the top before it.
  const aligner = useRef<string | null | undefined>(undefined);
  if (aligner.current === undefined) aligner.current = prendreAncre(o.moduleId) ?? null;
  const etat = useRef({ o, d });
  etat.current = { o, d };

  const epinglees: number[] = [];
  for (const cle of [focus.current, demande.current?.cle]) {
    const i = cle == null ? -1 : o.cles.indexOf(cle);
    if (i >= 0) epinglees.push(i);
  }
  const pieces = morceaux(d, plage.current[0], plage.current[1], epinglees);

  function calculerPlage(dec: Float64Array, v: Vue): [number, number] {
    const m = marge(v);
    return plageVisible(dec, v.haut - m, v.haut + v.hauteur + m);
  }

  function mesurerVue(): void {
    const c = corps.current;
    if (c) vue.current = { haut: -c.getBoundingClientRect().top, hauteur: hauteurFenetre() };
  }

  function lignesDessinees(): Element[] {
    const c = corps.current;
    return c ? [...c.children].filter((el) => el.hasAttribute('aria-rowindex')) : [];
  }

  /** The drawn row at the viewport top, with its laid-out top: kept steady when rows above change. */
  function noterAncre(parLUtilisateur = false): boolean {
    const c = corps.current;
    const { o: opts } = etat.current;
    ancre.current = null;
    if (!c) return false;
    const haut = c.getBoundingClientRect().top;
    for (const el of lignesDessinees()) {
      const r = el.getBoundingClientRect();
      if (r.bottom - haut > vue.current.haut) {
        const cle = opts.cles[indexLigne(el)];
        if (cle !== undefined && vue.current.haut > 0) {
          ancre.current = { cles: opts.cles, cle, top: r.top - haut };
          // Only a scroll says where the user is: a resize reflows the page above the list.
          if (parLUtilisateur) noterPremiereLigne(opts.moduleId, cle);
          return true;
        }
        return false;
      }
    }
    return false;
  }

  /** Another width rewraps the rows: the remembered heights no longer hold. */
  function verifierLargeur(): boolean {
    const c = corps.current;
    if (!c) return false;
    const largeur = Math.round(c.getBoundingClientRect().width);
    if (largeur === memoire.largeur) return false;
    const avait = memoire.largeur >= 0;
    memoire.hauteurs.clear();
    memoire.estimee = null;
    memoire.largeur = largeur;
    return avait;
  }

  /** Scroll and resize: redraw when the viewport comes near the edge of the drawn rows. */
  function suivre(e?: Event): void {
    if (e?.type === 'resize') {
      apresRedimension.current = true;
      requestAnimationFrame(() => requestAnimationFrame(() => (apresRedimension.current = false)));
    }
    if (verifierLargeur()) {
      setVersion((v) => v + 1);
      return;
    }
    mesurerVue();
    const { d: dec } = etat.current;
    const parLUtilisateur = e?.type === 'scroll' && !apresRedimension.current;
    if (parLUtilisateur) defilementANoter.current = !noterAncre(true);
    else noterAncre();
    if (!couvre(dec)) {
      plage.current = calculerPlage(dec, vue.current);
      redessiner((x) => x + 1);
    }
  }

  /** Whether the drawn rows still cover the viewport and half the margin on each side. */
  function couvre(dec: Float64Array): boolean {
    const m = marge(vue.current) / 2;
    const [a, b] = plageVisible(dec, vue.current.haut - m, vue.current.haut + vue.current.hauteur + m);
    const [debut, fin] = plage.current;
    return a >= b || (a >= debut && b <= fin);
  }

  // Listening from the first layout: a scroll position restored while the list is first drawn
  // must not be missed.
  useLayoutEffect(() => {
    window.addEventListener('scroll', suivre, { passive: true });
    window.addEventListener('resize', suivre);
    return () => {
      window.removeEventListener('scroll', suivre);
      window.removeEventListener('resize', suivre);
    };
  }, []);

  // After every drawing: keep the row at the viewport top where it was, measure the drawn rows,
  // check the drawn range against the real viewport, then serve a pending focus request.
  useLayoutEffect(() => {
    const c = corps.current;
    if (!c) return;
    if (verifierLargeur()) {
      setVersion((v) => v + 1);
      return;
    }
    const a = ancre.current;
    const haut = c.getBoundingClientRect().top;
    if (a && a.cles === o.cles && haut < 0) {
      const i = o.cles.indexOf(a.cle);
      const el = lignesDessinees().find((x) => indexLigne(x) === i);
      const ecart = el ? el.getBoundingClientRect().top - haut - a.top : 0;
      if (Math.abs(ecart) > 0.5) window.scrollBy({ top: ecart, behavior: 'instant' });
    }

    let change = false;
    const mesurees: number[] = [];
    for (const el of lignesDessinees()) {
      const cle = o.cles[indexLigne(el)];
      const h = el.getBoundingClientRect().height;
      if (cle === undefined || h <= 0) continue;
      mesurees.push(h);
      const avant = memoire.hauteurs.get(cle);
      if (avant === undefined || Math.abs(avant - h) > 0.5) {
        memoire.hauteurs.set(cle, h);
        change = true;
      }
    }
    if (memoire.estimee === null && mesurees.length > 0) {
      memoire.estimee = mediane(mesurees);
      change = true;
    }

    mesurerVue();
    if (!change && aligner.current !== null) {
      // Once the heights are known: first bring the row's neighbourhood in, then its top to the
      // viewport top.
      const i = o.cles.indexOf(aligner.current!);
      const el = lignesDessinees().find((x) => indexLigne(x) === i);
      if (i < 0) aligner.current = null;
      else if (el) {
        aligner.current = null;
        window.scrollBy({ top: el.getBoundingClientRect().top, behavior: 'instant' });
      } else {
        window.scrollTo({ top: window.scrollY + c.getBoundingClientRect().top + d[i]!, behavior: 'instant' });
      }
      mesurerVue();
    }
    if (!change && !couvre(d)) {
      plage.current = calculerPlage(d, vue.current);
      redessiner((x) => x + 1);
    }
    if (defilementANoter.current && !apresRedimension.current) defilementANoter.current = !noterAncre(true);
    else noterAncre();

    const q = demande.current;
    if (q) {
      const i = o.cles.indexOf(q.cle);
      const el = lignesDessinees().find((x) => indexLigne(x) === i);
      if (el) {
        demande.current = null;
        const controles = [...el.querySelectorAll<HTMLElement>(SELECTEUR_CONTROLES)];
        const cible = controles.at(q.place < 0 ? -1 : Math.min(q.place, controles.length - 1));
        cible?.focus({ preventScroll: true });
        el.scrollIntoView({ block: 'nearest', behavior: 'instant' });
      } else if (i < 0) {
        demande.current = null;
      }
    }
    if (change) setVersion((v) => v + 1);
  });


  function surFocus(e: FocusEvent): void {
    const ligne = (e.target as Element | null)?.closest?.('[aria-rowindex]');
    if (ligne && corps.current?.contains(ligne)) focus.current = o.cles[indexLigne(ligne)] ?? null;
  }

  function surPerteFocus(e: FocusEvent): void {
    const vers = e.relatedTarget as Node | null;
    if (!vers || !corps.current?.contains(vers)) focus.current = null;
  }

  /** Arrow keys, Page keys, Home/End and Tab at a drawn edge move to rows drawn or not. */
  function surTouche(e: KeyboardEvent): void {
    const c = corps.current;
    const cible = e.target as HTMLElement | null;
    const ligne = cible?.closest?.('[aria-rowindex]');
    if (!c || !cible || !ligne || !c.contains(ligne) || e.altKey || e.metaKey) return;
    const i = indexLigne(ligne);
    const n = o.cles.length;
    const controles = [...ligne.querySelectorAll<HTMLElement>(SELECTEUR_CONTROLES)];
    const place = controles.indexOf(cible);
    if (place < 0) return;
    const parPage = Math.max(1, Math.floor(vue.current.hauteur / (memoire.estimee ?? o.estimee)) - 1) || LIGNES_PAR_PAGE;
    const dessinee = (j: number) => lignesDessinees().some((x) => indexLigne(x) === j);
    let j: number;
    let placeCible = place;
    switch (e.key) {
      case 'ArrowDown':
        j = i + 1;
        break;
      case 'ArrowUp':
        j = i - 1;
        break;
      case 'PageDown':
        j = i + parPage;
        break;
      case 'PageUp':
        j = i - parPage;
        break;
      case 'Home':
        j = 0;
        break;
      case 'End':
        j = n - 1;
        break;
      case 'Tab':
        // Inside the drawn rows the browser moves the focus itself.
        if (!e.shiftKey && place === controles.length - 1 && i + 1 < n && !dessinee(i + 1)) {
          j = i + 1;
          placeCible = 0;
        } else if (e.shiftKey && place === 0 && i > 0 && !dessinee(i - 1)) {
          j = i - 1;
          placeCible = -1;
        } else return;
        break;
      default:
        return;
    }
    e.preventDefault();
    j = Math.max(0, Math.min(n - 1, j));
    if (j === i) return;
    demande.current = { cle: o.cles[j]!, place: placeCible };
    focus.current = o.cles[j]!;
    if (!dessinee(j)) {
      // Far away: bring its neighbourhood into the viewport so the rows around it are drawn too.
      window.scrollTo({ top: window.scrollY + c.getBoundingClientRect().top + d[j]! - vue.current.hauteur / 3, behavior: 'instant' });
      mesurerVue();
      plage.current = calculerPlage(d, vue.current);
    }
    redessiner((x) => x + 1);
  }

  return { corps, morceaux: pieces, surTouche, surFocus, surPerteFocus };
}
