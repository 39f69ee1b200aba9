import { describe, expect, it } from 'vitest';
import { ecritureNombre, lireNombreSaisi } from './lecture-nombre';

const NBSP = '\u00A0';
const NNBSP = '\u202F';

describe('number reader: what people write is read exactly', () => {
  it.each<[string | number, number | '']>([
    ['', ''],
    ['   ', ''],
    ['25000', 25000],
    ['25 000', 25000],
    [`150${NBSP}000,50`, 150000.5],
    ['150 000,50', 150000.5],
    [`1${NNBSP}234${NNBSP}567`, 1234567],
    ['12,5', 12.5],
    ['12.5', 12.5],
    ['0,125', 0.125],
    ['1234,567', 1234.567],
    ['1 234,56 €', 1234.56],
    ['1.234,56', 1234.56],
    ['1,234.56', 1234.56],
    ['1.234.567', 1234567],
    ['1,234,567', 1234567],
    ['175 000 FCFA', 175000],
    ['175000 F', 175000],
    ['175000F', 175000],
    ['175 000 F CFA', 175000],
    ['€ 12', 12],
    ['(1 500)', -1500],
    ['(1 500 FCFA)', -1500],
    ['-45', -45],
    ['−45', -45],
    ['- 1 500 F', -1500],
    ['+300', 300],
    ['007', 7],
    [42, 42],
    [9.99, 9.99],
  ])('%j reads as %j', (saisie, attendu) => {
    expect(lireNombreSaisi(saisie)).toEqual({ ok: true, valeur: attendu });
  });

  it.each<[string, string]>([
    ['15O 000', "« 15O 000 » n'est pas un montant"],
    ['25 000 x 3', "« 25 000 x 3 » n'est pas un montant"],
    ['1,000', '« 1,000 » est ambigu (1 000 ou 1 ?) : séparez les milliers par une espace'],
    ['1.500', '« 1.500 » est ambigu (1 500 ou 1,5 ?) : séparez les milliers par une espace'],
    ['12 5', "« 12 5 » n'est pas un montant"],
    ['1 2345', "« 1 2345 » n'est pas un montant"],
    ['12,', "« 12, » n'est pas un montant"],
    ['-', "« - » n'est pas un montant"],
    ['1,5,3', "« 1,5,3 » n'est pas un montant"],
    ['1.234.56', "« 1.234.56 » n'est pas un montant"],
    ['15 %', "« 15 % » n'est pas un montant"],
    ['#DIV/0!', "« #DIV/0! » n'est pas un montant"],
    ['+242 06 123 45 67', "« +242 06 123 45 67 » n'est pas un montant"],
    ['1e5', "« 1e5 » n'est pas un montant"],
    ['12 000 000 000 000 000', '« 12 000 000 000 000 000 » est trop grand pour un montant'],
  ])('%j is refused: %s', (saisie, message) => {
    expect(lireNombreSaisi(saisie)).toEqual({ ok: false, message });
  });

  it.each<[string, { ok: boolean; valeur?: number; message?: string }]>([
    ['3', { ok: true, valeur: 3 }],
    ['3,00', { ok: true, valeur: 3 }],
    ['3,7', { ok: false, message: "« 3,7 » n'est pas un nombre entier" }],
    ['trois', { ok: false, message: "« trois » n'est pas un nombre" }],
  ])('whole number %j', (saisie, attendu) => {
    expect(lireNombreSaisi(saisie, 'entier')).toEqual(attendu);
  });
});

describe('number writing for inputs', () => {
  it.each<[number, string]>([
    [150000.5, `150${NNBSP}000,5`],
    [1234567, `1${NNBSP}234${NNBSP}567`],
    [-1234.25, `-1${NNBSP}234,25`],
    [0.1 + 0.2, '0,3'],
    [0, '0'],
  ])('%j is written %j and reads back to itself', (n, texte) => {
    expect(ecritureNombre(n)).toBe(texte);
    expect(lireNombreSaisi(texte)).toEqual({ ok: true, valeur: Number(n.toFixed(6)) });
  });
});
