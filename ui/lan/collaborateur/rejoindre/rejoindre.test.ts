import { describe, expect, it } from 'vitest';
import {
  ERREUR_CODE_FORMAT,
  ERREUR_CODE_REFUSE,
  ERREUR_COMPTE_INTROUVABLE,
  lireInvitation,
  lireSel,
  parametresConnexion,
  premierAccesTermine,
  verifierCode,
  verifierIdentifiantEtPin,
  verifierSecrets,
  type SaisieConnexion,
} from './rejoindre';

const premier: SaisieConnexion = {
  identifiant: 'awa',
  motDePasse: 'initial1',
  pin: '111111',
  nouveauMotDePasse: 'perso-77',
  confirmationMotDePasse: 'perso-77',
  nouveauPin: '222222',
  confirmationPin: '222222',
  aMotDePasse: true,
  premierAcces: true,
};

describe('join screen checks', () => {
  it.each([
    ['482913', ''],
    [' 482913 ', ''],
    ['48291', ERREUR_CODE_FORMAT],
    ['', ERREUR_CODE_FORMAT],
  ])('code %j', (code, attendu) => expect(verifierCode(code)).toBe(attendu));

  it.each([
    [{ identifiant: '   ' }, 'Saisissez votre identifiant collaborateur.'],
    [{ pin: '12345' }, 'Saisissez votre code PIN à 6 chiffres.'],
    [{}, ''],
  ])('identifier and PIN %j', (modif, attendu) => expect(verifierIdentifiantEtPin({ ...premier, ...modif })).toBe(attendu));

  // Each case breaks one rule and every later one: the first broken rule is the one reported.
  it.each([
    [{ motDePasse: '', nouveauMotDePasse: '' }, 'Saisissez votre mot de passe.'],
    [{ nouveauMotDePasse: 'court', nouveauPin: '1' }, 'Votre nouveau mot de passe personnel doit contenir au moins 6 caractères.'],
    [{ confirmationMotDePasse: 'autre-77', nouveauPin: '1' }, 'La confirmation du nouveau mot de passe ne correspond pas.'],
    [{ nouveauMotDePasse: 'initial1', confirmationMotDePasse: 'initial1', nouveauPin: '1' }, 'Choisissez un mot de passe différent du mot de passe initial.'],
    [{ nouveauPin: '22222', confirmationPin: '3' }, 'Votre nouveau PIN personnel doit comporter exactement 6 chiffres.'],
    [{ confirmationPin: '333333' }, 'La confirmation du nouveau PIN ne correspond pas.'],
    [{ nouveauPin: '111111', confirmationPin: '111111' }, 'Choisissez un PIN personnel différent du PIN initial.'],
    [{}, ''],
    // An account without password: the same new password as the (absent) initial one is fine.
    [{ aMotDePasse: false, motDePasse: '', nouveauMotDePasse: 'initial1', confirmationMotDePasse: 'initial1' }, ''],
    // Not a first access: only the password is checked.
    [{ premierAcces: false, nouveauMotDePasse: '', nouveauPin: '' }, ''],
  ])('first access %j', (modif, attendu) => expect(verifierSecrets({ ...premier, ...modif })).toBe(attendu));

  it('reads the join answer', () => {
    expect(lireInvitation({ ok: false, erreur: 'Cette invitation a été annulée.' })).toEqual({ erreur: 'Cette invitation a été annulée.' });
    expect(lireInvitation({ ok: true, identifiant: 'awa' })).toEqual({ erreur: ERREUR_CODE_REFUSE });
    expect(lireInvitation({ ok: true, identifiant: 'awa', sel_hex: 'aa', premier_acces: true, a_mot_de_passe: true })).toEqual({
      identifiant: 'awa',
      nom: 'awa',
      sel: 'aa',
      aMotDePasse: true,
      premierAcces: true,
      info: 'Invitation validée pour awa. Connectez-vous et personnalisez immédiatement votre mot de passe et votre PIN.',
    });
  });

  it.each([
    ['an unknown account', { ok: false, erreur: 'Compte désactivé.' }, { erreur: 'Compte désactivé.' }, null],
    ['an answer without salt', { ok: true, premier_acces: false }, { erreur: ERREUR_COMPTE_INTROUVABLE }, null],
    ['a first access still to make', { ok: true, sel_hex: 'aa', a_mot_de_passe: true, premier_acces: true }, { sel: 'aa', aMotDePasse: true, premierAcces: true }, null],
    ['a personalised account', { ok: true, sel_hex: 'bb', a_mot_de_passe: true }, { sel: 'bb', aMotDePasse: true, premierAcces: false }, { sel: 'bb', aMotDePasse: true, premierAcces: false }],
    ['flags that are not true', { ok: true, sel_hex: 'cc', a_mot_de_passe: 'oui', premier_acces: 1 }, { sel: 'cc', aMotDePasse: false, premierAcces: false }, { sel: 'cc', aMotDePasse: false, premierAcces: false }],
  ])('salt lookup: %s', (_cas, reponse, lu, termine) => {
    expect(lireSel(reponse)).toEqual(lu);
    // Only an account whose first access is over lets a lost first-access answer be recovered.
    expect(premierAccesTermine(reponse)).toEqual(termine);
  });

  it.each([
    ['a first access sends both new secrets', {}, { motDePasse: 'initial1', nouveauPin: '222222', nouveauMotDePasse: 'perso-77' }],
    ['an account without password sends none, whatever was typed', { aMotDePasse: false }, { motDePasse: '', nouveauPin: '222222', nouveauMotDePasse: 'perso-77' }],
    ['a normal sign-in sends no new secret, whatever was typed', { premierAcces: false }, { motDePasse: 'initial1', nouveauPin: '', nouveauMotDePasse: '' }],
  ])('sign-in parameters: %s', (_cas, modif, attendu) => {
    expect(parametresConnexion({ ...premier, identifiant: '  Awa.M ', ...modif }, 'aa', '482913', 'iPhone / iPad')).toEqual({
      identifiant: 'awa.m',
      sel: 'aa',
      pin: '111111',
      codeInvite: '482913',
      libelleAppareil: 'iPhone / iPad',
      ...attendu,
    });
  });
});
