import { describe, expect, it } from 'vitest';
import type { Compte } from '../records/db';
import { stockageMemoire } from '../base/stockage-memoire.test-util';
import {
  CLE_SESSION,
  LIMITE_INACTIVITE_MS,
  compteDeSession,
  ecrireMarqueurSession,
  effacerMarqueurSession,
  expirationArrierePlan,
  expirationInactivite,
  lireMarqueurSession,
} from './session';

const c = (id: string, actif: unknown) => ({ id, actif }) as unknown as Compte;

describe('session restore', () => {
  const comptes = [c('a', true), c('b', false), c('d', 'true')];
  it.each([
    ['an active account', 'a', 'a'],
    ['a revoked account asks the PIN', 'b', null],
    ['an account whose flag is not exactly true', 'd', null],
    ['a vanished account', 'z', null],
    ['no marker', '', null],
  ])('%s', (_, marqueur, attendu) => {
    expect(compteDeSession(comptes, marqueur)?.id ?? null).toBe(attendu);
  });

  it('writes, reads and clears the marker', () => {
    const s = stockageMemoire();
    ecrireMarqueurSession('a', s);
    expect(s.contenu.get(CLE_SESSION)).toBe('a');
    expect(lireMarqueurSession(s)).toBe('a');
    effacerMarqueurSession(s);
    expect(lireMarqueurSession(s)).toBe('');
  });
});

describe('automatic lock rules', () => {
  it.each([
    [0, false],
    [LIMITE_INACTIVITE_MS - 1, false],
    [LIMITE_INACTIVITE_MS, true],
    [LIMITE_INACTIVITE_MS + 15_000, true],
  ])('inactivity after %i ms → %s', (ecoule, attendu) => {
    expect(expirationInactivite(1_000_000 + ecoule, 1_000_000)).toBe(attendu);
  });

  it.each([
    [null, 10 * LIMITE_INACTIVITE_MS, false],
    [0, 14 * 60_000, false],
    [0, 15 * 60_000, true],
  ])('hidden since %s, now %i → %s', (depuis, maintenant, attendu) => {
    expect(expirationArrierePlan(maintenant, depuis)).toBe(attendu);
  });
});
