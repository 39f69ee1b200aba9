import { describe, expect, it } from 'vitest';
import { PAYS, paysParCode } from '../records/champs/pays';
import { structureParDefaut } from '../records/structure/structure';
import { stockageEnPanne, stockageMemoire } from '../base/stockage-memoire.test-util';
import {
  BROUILLON_DEFAUT,
  CLE_BROUILLON,
  MESSAGES_ASSISTANT,
  ecrireBrouillon,
  lireBrouillon,
  refusAssistant,
  structureDepuisAssistant,
  supprimerBrouillon,
} from './assistant';

describe('wizard draft', () => {
  it('gives the defaults when there is no draft, a broken one or failing storage', () => {
    expect(lireBrouillon(stockageMemoire())).toEqual(BROUILLON_DEFAUT);
    expect(lireBrouillon(stockageMemoire({ [CLE_BROUILLON]: '{"etape":2' }))).toEqual(BROUILLON_DEFAUT);
    expect(lireBrouillon(stockageMemoire({ [CLE_BROUILLON]: 'null' }))).toEqual(BROUILLON_DEFAUT);
    expect(lireBrouillon(stockageEnPanne)).toEqual(BROUILLON_DEFAUT);
    expect(() => ecrireBrouillon(BROUILLON_DEFAUT, stockageEnPanne)).not.toThrow();
    expect(() => supprimerBrouillon(stockageEnPanne)).not.toThrow();
  });

  it('takes each field of the right type and leaves the others at their default', () => {
    const s = stockageMemoire({
      [CLE_BROUILLON]: JSON.stringify({ etape: '2', identifiant: 'Gerant', nomOrganisme: 42, paysCode: 'GA', villeSignature: '', pin: '123456' }),
    });
    expect(lireBrouillon(s)).toEqual({ ...BROUILLON_DEFAUT, identifiant: 'Gerant', paysCode: 'GA', villeSignature: '' });
  });

  it('round-trips the step and the six text fields, never a PIN', () => {
    const s = stockageMemoire();
    const b = { etape: 2, identifiant: 'Awa', nomOrganisme: 'Studio', paysCode: 'SN', villeSignature: 'Dakar', signataireNom: 'A. Diop', signataireFonction: 'Gérante' };
    ecrireBrouillon({ ...b, pin: '123456' } as typeof b, s);
    expect(lireBrouillon(s)).toEqual(b);
    expect(s.contenu.get(CLE_BROUILLON)).not.toContain('123456');
    supprimerBrouillon(s);
    expect(s.contenu.has(CLE_BROUILLON)).toBe(false);
  });
});

describe('wizard submission', () => {
  it.each([
    ['', '12', MESSAGES_ASSISTANT.identifiantVide],
    ['  ', '123456', MESSAGES_ASSISTANT.identifiantVide],
    ['proprietaire', '', MESSAGES_ASSISTANT.pinInvalide],
    ['proprietaire', '12345', MESSAGES_ASSISTANT.pinInvalide],
    ['proprietaire', '123456', null],
  ])('identifier %j and PIN %j', (identifiant, pin, attendu) => {
    expect(refusAssistant(identifiant, pin)).toBe(attendu);
  });

  it('built from step 1 defaults, stores the fallbacks of the empty fields', () => {
    expect(structureDepuisAssistant({ ...BROUILLON_DEFAUT }, paysParCode('CG'))).toEqual({
      // The quote and invoice settings start at their defaults.
      ...structureParDefaut(),
      nomOrganisme: 'Mon Entreprise',
      niveaux: [],
      paysCode: 'CG',
      devise: 'FCFA',
      mentionsDroite: 'République du Congo\nDevise : FCFA (XAF)',
      villeSignature: 'Brazzaville',
      signataireTitre: '',
      signataireNom: '',
      signataireFonction: 'Le Directeur',
      afficherLogo: false,
      apposerSignature: false,
      apposerCachet: false,
    });
  });

  it('trims the texts and falls back when they are blank', () => {
    const s = structureDepuisAssistant(
      { ...BROUILLON_DEFAUT, nomOrganisme: '  Studio Kin  ', villeSignature: '  ', signataireNom: ' Ilunga ', signataireFonction: '   ' },
      paysParCode('CD'),
    );
    expect(s).toMatchObject({
      nomOrganisme: 'Studio Kin',
      villeSignature: 'Brazzaville',
      signataireNom: 'Ilunga',
      signataireFonction: 'Le Responsable',
      paysCode: 'CD',
      devise: 'CDF',
      mentionsDroite: 'République démocratique du Congo\nDevise : CDF (CDF)',
    });
  });

  it.each(PAYS.map((p) => [p.code, p.nom, p.deviseAffichee, p.devise]))('country %s sets code, currency and mentions', (code, nom, affichee, iso) => {
    const s = structureDepuisAssistant({ ...BROUILLON_DEFAUT, paysCode: code }, paysParCode(code));
    expect([s.paysCode, s.devise, s.mentionsDroite]).toEqual([code, affichee, `${nom}\nDevise : ${affichee} (${iso})`]);
  });
});
