// Responsive layout rules: the phone-layout test, the on-screen keyboard guess and the fitting of
// the header title. Pure where possible; the DOM-facing wrappers are thin.

/** Width under which the phone layout applies. */
export const LARGEUR_TABLETTE = 640;

export interface Fenetre {
  largeur: number;
  hauteur: number;
  pointeurGrossier: boolean;
}

/** A phone: narrow, or a coarse pointer on a small landscape screen (a phone held sideways). */
export function estTelephone({ largeur, hauteur, pointeurGrossier }: Fenetre): boolean {
  if (largeur <= LARGEUR_TABLETTE - 1) return true;
  return pointeurGrossier && hauteur <= 500 && largeur <= 920;
}

/** The viewport as the phone test sees it: inner size, else the root's client size, else 1024 × 800. */
export function mesurerFenetre(fen: Window | undefined = globalThis.window): Fenetre {
  const racine = fen?.document?.documentElement;
  const largeur = fen?.innerWidth || racine?.clientWidth || 1024;
  const hauteur = fen?.innerHeight || racine?.clientHeight || 800;
  let pointeurGrossier = false;
  try {
    pointeurGrossier = !!fen?.matchMedia?.('(pointer: coarse)').matches;
  } catch {
    pointeurGrossier = false;
  }
  return { largeur, hauteur, pointeurGrossier };
}

export function estAffichageTelephone(fen: Window | undefined = globalThis.window): boolean {
  return estTelephone(mesurerFenetre(fen));
}

// --- On-screen keyboard ---------------------------------------------------------------------

const TYPES_NON_TEXTE = new Set(['checkbox', 'range', 'file']);

/** A focused element that brings up a keyboard: input (not check box, slider or file), textarea, select. */
export function estSaisieTexte(el: Element | null | undefined): boolean {
  if (!el) return false;
  const balise = el.tagName.toLowerCase();
  if (balise === 'textarea' || balise === 'select') return true;
  if (balise !== 'input') return false;
  return !TYPES_NON_TEXTE.has((el as HTMLInputElement).type.toLowerCase());
}

export interface EtatClavier {
  largeurFenetre: number;
  hauteurInterieure: number;
  /** Height of the visual viewport, when the browser has one. */
  hauteurVisuelle: number | null;
  saisieActive: boolean;
}

/** The keyboard is taken to be open on narrow windows when the visual viewport shrank or a text entry has focus. */
export function clavierOuvert({ largeurFenetre, hauteurInterieure, hauteurVisuelle, saisieActive }: EtatClavier): boolean {
  if (largeurFenetre >= LARGEUR_TABLETTE) return false;
  const reduite = hauteurVisuelle !== null && hauteurVisuelle < hauteurInterieure * 0.78;
  return reduite || saisieActive;
}

// --- Header title fitting -------------------------------------------------------------------

export interface OptionsTitre {
  min?: number;
  max?: number;
  espacementMin?: number;
}

/** The part of an element that the fitting reads and writes; a real element satisfies it. */
export interface TitreAjustable {
  readonly clientWidth: number;
  readonly scrollWidth: number;
  style: { fontSize: string; letterSpacing: string };
}

/** Upper bound on adjustments per run, so a title that can never fit costs little. */
export const AJUSTEMENTS_MAX = 60;
/** The font size is first lowered to this (or the minimum, if larger) before spacing tightens. */
const PLANCHER_TAILLE = 11.2;

const arrondi = (n: number) => Math.round(n * 1000) / 1000;

/** Shrinks the title until it fits its box; returns the number of adjustments made. */
export function ajusterTitre(el: TitreAjustable, options: OptionsTitre = {}): number {
  const min = options.min ?? 10;
  const max = options.max ?? 17;
  const espacementMin = options.espacementMin ?? -0.04;
  let taille = max;
  let espacement = 0;
  el.style.fontSize = `${taille}px`;
  el.style.letterSpacing = '';
  if (el.clientWidth < 40) return 0;
  const plancher = Math.max(min, PLANCHER_TAILLE);
  let n = 0;
  while (n < AJUSTEMENTS_MAX && el.scrollWidth - el.clientWidth > 0.5) {
    if (taille > plancher) {
      taille = Math.max(plancher, arrondi(taille - 0.4));
      el.style.fontSize = `${taille}px`;
    } else if (espacement > espacementMin) {
      espacement = Math.max(espacementMin, arrondi(espacement - 0.005));
      el.style.letterSpacing = `${espacement}em`;
    } else if (taille > min) {
      taille = Math.max(min, arrondi(taille - 0.3));
      el.style.fontSize = `${taille}px`;
    } else {
      break;
    }
    n++;
  }
  return n;
}

/** Undoes the fitting when the layout is no longer a phone's. */
export function relacherTitre(el: TitreAjustable): void {
  el.style.fontSize = '';
  el.style.letterSpacing = '';
}
