import { describe, expect, it, vi } from 'vitest';
import type { Compte } from '../records/db';
import { MESSAGES_CONNEXION as M, comptesActifs, identifiantInitial, statutPin, verifierDeverrouillage } from './connexion';
import { filtrerPin } from './pin';

const compte = (identifiant: string, actif = true, extra: Partial<Compte> = {}): Compte => ({
  id: `id-${identifiant}`,
  identifiant,
  nom_affiche: identifiant,
  nom_complet: identifiant.toUpperCase(),
  role: 'operateur',
  sel_hex: '00112233445566778899aabbccddeeff',
  pin_hash_hex: `h:${identifiant}:123456`,
  actif,
  cree_le: '2026-01-01T00:00:00.000Z',
  ...extra,
});

/** A stand-in for the credential hash: deterministic and tied to the account's salt. */
const hacherFactice = vi.fn(async (secret: string, sel: string) => `h:${sel === '00112233445566778899aabbccddeeff' ? '' : 'autre'}${secret}`);

const PROPRIO = compte('Patron', true, { role: 'proprietaire', pin_hash_hex: 'h:123456' });
const REVOQUE = compte('kevin', false, { pin_hash_hex: 'h:654321' });
const COMPTES = [PROPRIO, REVOQUE, compte('awa', true, { pin_hash_hex: 'h:111111' })];

describe('PIN field filter', () => {
  it.each([
    ['12a3b4', '1234'],
    ['1 2-3.4', '1234'],
    ['12345678', '123456'],
    ['abc', ''],
    ['٣٤٥', ''],
  ])('%j keeps %j', (saisie, attendu) => {
    expect(filtrerPin(saisie)).toBe(attendu);
  });
});

describe('sign-in form', () => {
  it('lists active accounts in key order and starts on the first active one', () => {
    expect(comptesActifs(COMPTES).map((c) => c.identifiant)).toEqual(['Patron', 'awa']);
    expect(identifiantInitial([REVOQUE, PROPRIO])).toBe('Patron');
    expect(identifiantInitial([REVOQUE])).toBe('kevin');
    expect(identifiantInitial([])).toBe('');
  });

  it.each([
    ['', false, 'Saisissez vos 6 chiffres'],
    ['12', false, '2 / 6 chiffres saisis'],
    ['12345', false, '5 / 6 chiffres saisis'],
    ['123456', false, 'PIN complet — prêt à déverrouiller'],
    ['123456', true, 'Vérification sécurisée…'],
    ['', true, 'Vérification sécurisée…'],
  ])('status for %j, checking %s', (pin, verif, texte) => {
    expect(statutPin(pin, verif)).toBe(texte);
  });
});

describe('unlock check', () => {
  // [case, identifier, PIN, expected message or null for success]
  it.each([
    ['empty identifier first, even with a bad PIN', '   ', '12', M.identifiantVide],
    ['short PIN before the account lookup', 'inconnu', '12345', M.pinInvalide],
    ['PIN with a letter', 'Patron', '12345a', M.pinInvalide],
    ['unknown identifier', 'inconnu', '123456', M.introuvable],
    ['revoked account, even with its right PIN', 'kevin', '654321', M.revoque],
    ['wrong PIN', 'patron', '000000', M.pinIncorrect],
    ['identifier compared in lower case, trimmed', '  PATRON ', '123456', null],
  ])('%s', async (_, identifiant, pin, message) => {
    hacherFactice.mockClear();
    const r = await verifierDeverrouillage(identifiant, pin, COMPTES, hacherFactice);
    if (message === null) {
      expect(r).toEqual({ ok: true, compte: PROPRIO });
    } else {
      expect(r).toMatchObject({ ok: false, message, viderPin: message === M.pinIncorrect });
    }
    // The costly hash runs only once every cheap check passed.
    const hache = message === null || message === M.pinIncorrect;
    expect(hacherFactice).toHaveBeenCalledTimes(hache ? 1 : 0);
  });

  it('hashes with the salt of the account found', async () => {
    const hacher = vi.fn(async () => 'x');
    await verifierDeverrouillage('awa', '111111', COMPTES, hacher);
    expect(hacher).toHaveBeenCalledWith('111111', '00112233445566778899aabbccddeeff');
  });

  it('refuses as a wrong PIN when the stored salt cannot be hashed', async () => {
    const r = await verifierDeverrouillage('patron', '123456', COMPTES, async () => {
      throw new Error('Sel invalide');
    });
    expect(r).toEqual({ ok: false, message: M.pinIncorrect, viderPin: true });
  });

  it('never matches an account without a stored hash', async () => {
    const sansHash = compte('vide', true, { pin_hash_hex: '' });
    const r = await verifierDeverrouillage('vide', '123456', [sansHash], async () => '');
    expect(r.ok).toBe(false);
  });
});
