// The viewer's zoom rules.
import { describe, expect, it } from 'vitest';
import { facteurAjuste, TAILLE_FEUILLE, zoomArriere, zoomAvant } from './regles';

describe('zoom', () => {
  it('steps of 0.12 clamped to 20 % and 200 %', () => {
    let f = 1;
    for (let i = 0; i < 9; i++) f = zoomArriere(f);
    expect(f).toBe(0.2);
    expect(zoomArriere(0.2)).toBe(0.2);
    expect(zoomAvant(1.96)).toBe(2);
    expect(zoomAvant(1)).toBe(1.12);
  });

  it.each([
    ['width', 1, 1200, 800, 'portrait', 1],
    ['width', 1, 500, 800, 'portrait', 0.6045],
    ['page', 1, 1200, 800, 'portrait', 0.6946],
    ['width', 0.6045, 502, 800, 'portrait', 0.6045], // a change below 0.004 is ignored
    ['width', 1, 100, 100, 'portrait', 0.3023], // available size at least 240
    ['manual', 1.5, 500, 500, 'portrait', 1.5],
  ] as const)('mode %s from %f in a %ix%i stage (%s) gives %f', (mode, actuel, l, h, o, attendu) => {
    expect(facteurAjuste(mode, actuel, { largeur: l, hauteur: h }, TAILLE_FEUILLE[o])).toBeCloseTo(attendu, 4);
  });
});
