import { describe, expect, it } from 'vitest';
import { AJUSTEMENTS_MAX, ajusterTitre, clavierOuvert, estSaisieTexte, estTelephone, type TitreAjustable } from './disposition';

describe('phone layout test', () => {
  it.each([
    [320, 640, false, true],
    [390, 844, false, true],
    [639, 900, false, true],
    [640, 900, false, false],
    [800, 600, false, false],
    [1280, 800, false, false],
    // A phone held sideways: coarse pointer, low and not too wide.
    [844, 390, true, true],
    [920, 500, true, true],
    [921, 500, true, false],
    [900, 501, true, false],
    [844, 390, false, false],
  ])('%i × %i, coarse pointer %s → %s', (largeur, hauteur, pointeurGrossier, attendu) => {
    expect(estTelephone({ largeur, hauteur, pointeurGrossier })).toBe(attendu);
  });
});

describe('on-screen keyboard', () => {
  const el = (tagName: string, type = 'text') => ({ tagName, type }) as unknown as Element;
  it.each([
    [el('INPUT'), true],
    [el('INPUT', 'password'), true],
    [el('INPUT', 'tel'), true],
    [el('TEXTAREA'), true],
    [el('SELECT'), true],
    [el('INPUT', 'checkbox'), false],
    [el('INPUT', 'range'), false],
    [el('INPUT', 'file'), false],
    [el('BUTTON'), false],
    [null, false],
  ])('text entry %j → %s', (element, attendu) => {
    expect(estSaisieTexte(element)).toBe(attendu);
  });

  it.each([
    ['narrow, text focused', 390, 800, 800, true, true],
    ['narrow, viewport shrank under 78 %', 390, 800, 600, false, true],
    ['narrow, viewport at 80 %', 390, 800, 640, false, false],
    ['narrow, no visual viewport, nothing focused', 390, 800, null, false, false],
    ['tablet width never', 640, 800, 300, true, false],
  ])('%s', (_, largeurFenetre, hauteurInterieure, hauteurVisuelle, saisieActive, attendu) => {
    expect(clavierOuvert({ largeurFenetre, hauteurInterieure, hauteurVisuelle, saisieActive })).toBe(attendu);
  });
});

describe('header title fitting', () => {
  /** A title whose text width follows its font size and letter spacing, in a box of fixed width. */
  function titre(caracteres: number, boite: number): TitreAjustable {
    const style = { fontSize: '', letterSpacing: '' };
    return {
      style,
      clientWidth: boite,
      get scrollWidth() {
        const taille = parseFloat(style.fontSize) || 16;
        const espacement = parseFloat(style.letterSpacing) || 0;
        return Math.max(boite, caracteres * taille * (0.55 + espacement));
      },
    };
  }
  const taille = (t: TitreAjustable) => parseFloat(t.style.fontSize);
  const espacement = (t: TitreAjustable) => parseFloat(t.style.letterSpacing) || 0;

  it('keeps the maximum size and no spacing when the text already fits', () => {
    const t = titre(10, 300);
    expect(ajusterTitre(t, { min: 10, max: 16.5 })).toBe(0);
    expect(t.style.fontSize).toBe('16.5px');
    expect(t.style.letterSpacing).toBe('');
  });

  it('shrinks the size first and stops once it fits', () => {
    const t = titre(19, 150); // fits at about 14.3 px
    ajusterTitre(t, { min: 10, max: 16.5 });
    expect(taille(t)).toBeLessThan(16.5);
    expect(taille(t)).toBeGreaterThan(13.5);
    expect(espacement(t)).toBe(0);
    expect(t.scrollWidth - t.clientWidth).toBeLessThanOrEqual(0.5);
  });

  it('tightens spacing at 11.2 px before going below it, and never goes under the minimum', () => {
    const t = titre(40, 200); // cannot fit even at 10 px with the tightest spacing
    const n = ajusterTitre(t, { min: 10, max: 16.5 });
    expect(n).toBeLessThanOrEqual(AJUSTEMENTS_MAX);
    expect(taille(t)).toBeGreaterThanOrEqual(10);
    expect(taille(t)).toBe(10);
    expect(espacement(t)).toBeCloseTo(-0.04, 6);
    const t2 = titre(34, 200); // fits once spacing tightens at 11.2 px
    ajusterTitre(t2, { min: 10, max: 16.5 });
    expect(taille(t2)).toBe(11.2);
    expect(espacement(t2)).toBeLessThan(0);
    expect(t2.scrollWidth - t2.clientWidth).toBeLessThanOrEqual(0.5);
  });

  it('reaches the minimum when 60 steps allow it and stops there', () => {
    const t = titre(200, 100);
    ajusterTitre(t, { min: 11, max: 12 });
    // 12 → 11.2 in two steps, spacing 0 → -0.04 in eight, then 11.2 → 11.
    expect(taille(t)).toBe(11);
    expect(espacement(t)).toBeCloseTo(-0.04, 6);
    expect(ajusterTitre(t, { min: 11, max: 12 })).toBe(11);
  });

  it('stops after 60 adjustments even if the text still overflows', () => {
    const t = titre(100, 100);
    expect(ajusterTitre(t, { min: 10, max: 40 })).toBe(AJUSTEMENTS_MAX);
    expect(taille(t)).toBeCloseTo(40 - AJUSTEMENTS_MAX * 0.4, 6);
  });

  it('leaves a box narrower than 40 px alone', () => {
    const t = titre(100, 39);
    expect(ajusterTitre(t)).toBe(0);
    expect(t.style.fontSize).toBe('17px');
  });
});
