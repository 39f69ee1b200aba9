// Theme and form display preferences: reading, normalising and per-account storage.
import { describe, expect, it } from 'vitest';
import { appliquerAffichage, lireAffichage, affichageParDefaut } from './affichage';
import { appliquerTheme, lireTheme } from './theme';
import { stockageEnPanne, stockageMemoire } from '../base/stockage-memoire.test-util';

const pref = (h: unknown, g: unknown, extra: object = {}) => JSON.stringify({ hauteurChampPx: h, espacementLibellePx: g, ...extra });

/** A stand-in for the root element: records attributes and inline custom properties. */
function racineFactice() {
  const attributs = new Map<string, string>();
  const proprietes = new Map<string, string>();
  return {
    attributs,
    proprietes,
    setAttribute: (n: string, v: string) => void attributs.set(n, v),
    style: { setProperty: (n: string, v: string) => void proprietes.set(n, v) },
  } as unknown as HTMLElement & { attributs: Map<string, string>; proprietes: Map<string, string> };
}

describe('theme', () => {
  it.each([
    ['nothing stored', {}, 'u1', 'clair'],
    ['the device choice before any sign-in', { 'quorix-theme': 'sombre' }, null, 'sombre'],
    ['the account choice over the device choice', { 'quorix-theme': 'sombre', 'quorix-theme-u1': 'clair' }, 'u1', 'clair'],
    ['an invalid account value falls back to the device', { 'quorix-theme': 'sombre', 'quorix-theme-u1': 'noir' }, 'u1', 'sombre'],
    ['an unknown device value is light', { 'quorix-theme': 'SOMBRE' }, null, 'clair'],
  ])('%s', (_, initial, compte, attendu) => {
    expect(lireTheme(compte, stockageMemoire(initial))).toBe(attendu);
  });

  it('gives each account back its own choice on a shared device', () => {
    const s = stockageMemoire();
    const racine = racineFactice();
    appliquerTheme('sombre', 'a', s, racine);
    appliquerTheme('clair', 'b', s, racine);
    expect(lireTheme('a', s)).toBe('sombre');
    expect(lireTheme('b', s)).toBe('clair');
    expect(lireTheme(null, s)).toBe('clair');
    expect(racine.attributs.get('data-theme')).toBe('clair');
  });

  it('ignores storage failures: light when reading, the attribute still set when writing', () => {
    expect(lireTheme('a', stockageEnPanne)).toBe('clair');
    const racine = racineFactice();
    expect(() => appliquerTheme('sombre', 'a', stockageEnPanne, racine)).not.toThrow();
    expect(racine.attributs.get('data-theme')).toBe('sombre');
  });
});

describe('display preferences', () => {
  it('defaults per layout', () => {
    expect(affichageParDefaut(true)).toEqual({ hauteurChampPx: 40, espacementLibellePx: 2 });
    expect(affichageParDefaut(false)).toEqual({ hauteurChampPx: 44, espacementLibellePx: 8 });
  });

  // [case, stored desktop value, expected height, expected gap]
  it.each([
    ['nothing stored', null, 44, 8],
    ['in range', pref(50, 6), 50, 6],
    ['height above the range', pref(80, 8), 56, 8],
    ['gap of 0 is unusable, so the default', pref(44, 0), 44, 8],
    ['gap of 1 is raised', pref(44, 1), 44, 2],
    ['numbers stored as text', pref('48', '10'), 48, 10],
    ['not numbers', pref('haut', null), 44, 8],
    ['not JSON', '{hauteur', 44, 8],
    ['JSON but not an object', '"44"', 44, 8],
  ])('desktop: %s', (_, stocke, h, g) => {
    const s = stockageMemoire(stocke === null ? {} : { 'quorix-form-affichage': stocke });
    expect(lireAffichage(null, false, s)).toEqual({ hauteurChampPx: h, espacementLibellePx: g });
  });

  it('reads the account key first and the plain key when the account has none', () => {
    const s = stockageMemoire({ 'quorix-form-affichage': pref(50, 10), 'quorix-form-affichage-a': pref(52, 12) });
    expect(lireAffichage('a', false, s)).toEqual({ hauteurChampPx: 52, espacementLibellePx: 12 });
    expect(lireAffichage('b', false, s)).toEqual({ hauteurChampPx: 50, espacementLibellePx: 10 });
  });

  it('on a phone replaces never-customised desktop defaults and rewrites both keys', () => {
    const s = stockageMemoire({ 'quorix-form-affichage-android-a': pref(44, 8, { personnaliseParUtilisateur: false }) });
    expect(lireAffichage('a', true, s)).toEqual({ hauteurChampPx: 40, espacementLibellePx: 2 });
    for (const cle of ['quorix-form-affichage-android', 'quorix-form-affichage-android-a']) {
      expect(JSON.parse(s.contenu.get(cle)!)).toEqual({
        hauteurChampPx: 40,
        espacementLibellePx: 2,
        personnaliseParUtilisateur: false,
        versionSchema: 2,
      });
    }
  });

  it.each([
    ['customised 44 and 8 stay', pref(44, 8, { personnaliseParUtilisateur: true }), 44, 8],
    ['other values stay', pref(50, 6), 50, 6],
    ['nothing stored gives the phone defaults', null, 40, 2],
  ])('on a phone: %s', (_, stocke, h, g) => {
    const s = stockageMemoire(stocke === null ? {} : { 'quorix-form-affichage-android': stocke });
    expect(lireAffichage(null, true, s)).toEqual({ hauteurChampPx: h, espacementLibellePx: g });
    if (stocke !== null) expect(s.contenu.get('quorix-form-affichage-android')).toBe(stocke);
  });

  it('phone and desktop layouts keep separate values', () => {
    const s = stockageMemoire({ 'quorix-form-affichage': pref(54, 14) });
    expect(lireAffichage(null, true, s)).toEqual({ hauteurChampPx: 40, espacementLibellePx: 2 });
  });

  it('a storage failure gives the defaults of the layout', () => {
    expect(lireAffichage('a', true, stockageEnPanne)).toEqual({ hauteurChampPx: 40, espacementLibellePx: 2 });
    expect(lireAffichage('a', false, stockageEnPanne)).toEqual({ hauteurChampPx: 44, espacementLibellePx: 8 });
  });

  it('applying limits the values, sets the tokens and stores them for the layout and the account', () => {
    const s = stockageMemoire();
    const racine = racineFactice();
    const p = appliquerAffichage({ hauteurChampPx: 70, espacementLibellePx: 1 }, 'a', true, false, s, racine);
    expect(p).toEqual({ hauteurChampPx: 56, espacementLibellePx: 2 });
    expect(racine.proprietes.get('--quorix-field-height')).toBe('56px');
    expect(racine.proprietes.get('--quorix-label-gap')).toBe('2px');
    const attendu = { hauteurChampPx: 56, espacementLibellePx: 2, personnaliseParUtilisateur: true, versionSchema: 2 };
    expect(JSON.parse(s.contenu.get('quorix-form-affichage')!)).toEqual(attendu);
    expect(JSON.parse(s.contenu.get('quorix-form-affichage-a')!)).toEqual(attendu);
    expect(s.contenu.has('quorix-form-affichage-android')).toBe(false);
  });

  // [case, account key flag, plain key flag, expected flag]
  it.each([
    ['the account flag', true, false, true],
    ['the plain flag when the account has no entry', undefined, true, true],
    ['false when nothing is stored', undefined, undefined, false],
  ])('without a customised flag, keeps %s', (_, compte, plain, attendu) => {
    const initial: Record<string, string> = {};
    if (compte !== undefined) initial['quorix-form-affichage-a'] = pref(44, 8, { personnaliseParUtilisateur: compte });
    if (plain !== undefined) initial['quorix-form-affichage'] = pref(44, 8, { personnaliseParUtilisateur: plain });
    const s = stockageMemoire(initial);
    appliquerAffichage({ hauteurChampPx: 48, espacementLibellePx: 8 }, 'a', undefined, false, s, racineFactice());
    expect(JSON.parse(s.contenu.get('quorix-form-affichage-a')!).personnaliseParUtilisateur).toBe(attendu);
  });

  it('a phone preference customised by the user survives the next start', () => {
    const s = stockageMemoire();
    appliquerAffichage({ hauteurChampPx: 44, espacementLibellePx: 8 }, 'a', true, true, s, racineFactice());
    expect(lireAffichage('a', true, s)).toEqual({ hauteurChampPx: 44, espacementLibellePx: 8 });
  });

  it('applying survives a failing storage', () => {
    const racine = racineFactice();
    expect(appliquerAffichage({ hauteurChampPx: 50, espacementLibellePx: 4 }, 'a', undefined, false, stockageEnPanne, racine)).toEqual({
      hauteurChampPx: 50,
      espacementLibellePx: 4,
    });
    expect(racine.proprietes.get('--quorix-field-height')).toBe('50px');
  });
});
