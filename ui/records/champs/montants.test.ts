import { describe, expect, it } from 'vitest';
import { CATALOGUE } from '../catalogue';
import {
  estMontantAffichage,
  estMontantLibelle,
  estMontantTelephone,
  lireSaisieNombre,
  texteMontant,
  texteSaisieNombre,
} from './montants';

const NBSP = '\u00A0';
const NNBSP = '\u202F';

describe('money text', () => {
  it.each<[unknown, string | undefined, string]>([
    [350000, 'FCFA', `350${NBSP}000 FCFA`],
    [0, 'FCFA', '0 FCFA'],
    [2.5, 'FCFA', '3 FCFA'],
    [-2.5, 'FCFA', '-2 FCFA'],
    [-1234.5, 'FCFA', `-1${NBSP}234 FCFA`],
    [-0.4, 'FCFA', '0 FCFA'],
    [9.99, 'FCFA', '10 FCFA'],
    [999, 'FCFA', '999 FCFA'],
    [1234567, 'CDF', `1${NBSP}234${NBSP}567 CDF`],
    [1e21, 'FCFA', `1${NBSP}000${NBSP}000${NBSP}000${NBSP}000${NBSP}000${NBSP}000${NBSP}000 FCFA`],
    ['125000', 'FCFA', `125${NBSP}000 FCFA`],
    ['pas un nombre', 'FCFA', '0 FCFA'],
    ['', 'FCFA', '0 FCFA'],
    [null, 'FCFA', '0 FCFA'],
    [undefined, 'FCFA', '0 FCFA'],
    [Number.NaN, 'FCFA', '0 FCFA'],
    [Number.POSITIVE_INFINITY, 'FCFA', '0 FCFA'],
    [{ montant: 5 }, 'FCFA', '0 FCFA'],
    [true, 'FCFA', '0 FCFA'],
    [1500, undefined, `1${NBSP}500 FCFA`],
    [1500, '  ', `1${NBSP}500 FCFA`],
  ])('%j in %j → %j', (valeur, devise, attendu) => expect(texteMontant(valeur, devise)).toBe(attendu));
});

describe('number input text', () => {
  it.each<[unknown, boolean, string]>([
    [25000, false, `25${NNBSP}000`],
    [25000, true, '25000'],
    [1234567, false, `1${NNBSP}234${NNBSP}567`],
    // decimals are shown, never cut: what is shown is what is saved
    [9.99, false, '9,99'],
    [150000.5, true, '150000,5'],
    [-1234.9, false, `-1${NNBSP}234,9`],
    [-0.5, false, '-0,5'],
    ['', false, ''],
    ['', true, ''],
    [null, false, ''],
    [undefined, true, ''],
    ['abc', false, 'abc'],
    ['abc', true, 'abc'],
    ['12,5', false, '12,5'],
    ['15O 000', false, '15O 000'],
    [`1${NBSP}000`, false, `1${NNBSP}000`],
    ['   ', false, '   '],
    ['1-2', false, '1-2'],
    ['1,000', false, '1,000'],
    [Number.POSITIVE_INFINITY, false, 'Infinity'],
  ])('%j (focused: %s) → %j', (valeur, focus, attendu) => {
    expect(texteSaisieNombre(valeur, 'montant', focus)).toBe(attendu);
    expect(texteSaisieNombre(valeur, 'entier', focus)).toBe(attendu);
  });
});

describe('reading a number input', () => {
  // An entry the reader refuses stays as typed (the form refuses to save it, naming it).
  it.each<[unknown, number | '' | string]>([
    ['25 000', 25000],
    [`25${NBSP}000`, 25000],
    [`1${NNBSP}234${NNBSP}567`, 1234567],
    ['3,7', 3.7],
    ['12.5', 12.5],
    ['150 000,50', 150000.5],
    ['-45', -45],
    ['007', 7],
    ['12 FCFA', 12],
    ['', ''],
    ['   ', ''],
    [null, ''],
    [42, 42],
    ['-', '-'],
    ['.', '.'],
    ['15O 000', '15O 000'],
    ['25 000 x 3', '25 000 x 3'],
    ['1-2', '1-2'],
    ['--5', '--5'],
  ])('%j → %j', (texte, attendu) => expect(lireSaisieNombre(texte)).toBe(attendu));

  it('a whole-number field refuses decimals instead of dropping the comma', () => {
    expect(lireSaisieNombre('3,7', 'entier')).toBe('3,7');
    expect(lireSaisieNombre('3', 'entier')).toBe(3);
  });
});

describe('money predicates', () => {
  it.each<[string, string, boolean, boolean, boolean]>([
    // key, type, label money, display money, phone money
    ['montant_total', 'calcule', true, true, true],
    ['reste_a_payer', 'calcule', true, true, false],
    ['valeur_stock', 'calcule', false, true, false],
    ['marge_unitaire', 'calcule', false, false, false],
    ['Total_General', 'calcule', true, false, true],
    ['total_moyenne', 'calcule', false, true, false],
    ['solde_pct', 'calcule', false, false, false],
    ['avance_pourcentage', 'calcule', false, false, true],
    ['part_associe', 'calcule', true, false, true],
    ['recette_jour', 'calcule', false, true, false],
    ['montant_attendu', 'calcule', true, true, true],
    ['montant', 'texte', false, false, false],
    ['total', 'entier', false, false, false],
    ['libre', 'montant', true, true, true],
  ])('%s (%s)', (cle, type, libelle, affichage, telephone) => {
    expect([estMontantLibelle(cle, type), estMontantAffichage(cle, type), estMontantTelephone(cle, type)]).toEqual([
      libelle,
      affichage,
      telephone,
    ]);
  });

  it('every amount field of the catalogue is money for all three uses', () => {
    const montants = CATALOGUE.flatMap((m) => m.champs.filter((c) => c.type === 'montant'));
    expect(montants.map((c) => c.cle)).toContain('cout_revient');
    for (const c of montants) {
      expect([estMontantLibelle(c.cle, c.type), estMontantAffichage(c.cle, c.type), estMontantTelephone(c.cle, c.type)]).toEqual([
        true,
        true,
        true,
      ]);
    }
  });
});
