import { describe, expect, it } from 'vitest';
import { lireTaux, lireValidite } from '../../records/structure/commercial';
import { lireNombreSaisi } from './devis';

describe('the numbers of the quotes and invoices card, as typed', () => {
  it.each([
    ['30', 30, 30, 30],
    [' 45 ', 45, 45, 45],
    ['18,9', 18.9, null, 18.9],
    ['18.9', 18.9, null, 18.9],
    ['1 000', 1000, null, null],
    ['0', 0, null, null],
    ['', null, null, null],
    ['18 %', null, null, null],
    ['-5', null, null, null],
    ['3O', null, null, null],
  ])('"%s" reads %j, as validity %j, as rate %j', (texte, nombre, validite, taux) => {
    expect(lireNombreSaisi(texte)).toBe(nombre);
    expect(lireValidite(lireNombreSaisi(texte))).toBe(validite);
    expect(lireTaux(lireNombreSaisi(texte))).toBe(taux);
  });
});
