import { describe, expect, it } from 'vitest';
import {
  ERREUR_CODE_FORMAT,
  ERREUR_CODE_REFUSE,
  lireInvitation,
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
});
