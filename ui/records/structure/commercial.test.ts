import { describe, expect, it } from 'vitest';
import { lireTaux, lireValidite, taxeAgence, validiteDevisJours } from './commercial';
import { fusionnerStructure } from './structure';

describe('quote and invoice settings', () => {
  it('are off or at their defaults in an identity stored before they existed', () => {
    const s = fusionnerStructure({ nomOrganisme: 'Studio Kongo' });
    expect(s).toMatchObject({ rccm: '', niu: '', assujettiTva: false, tauxTva: 18, libelleTva: 'TVA', validiteDevisJours: 30 });
    expect(taxeAgence(s)).toBeNull();
    expect(validiteDevisJours(s)).toBe(30);
  });

  it.each([
    [{ assujettiTva: true }, { libelle: 'TVA', taux: 18 }],
    [{ assujettiTva: true, tauxTva: 18.9, libelleTva: ' TVA + CA ' }, { libelle: 'TVA + CA', taux: 18.9 }],
    [{ assujettiTva: true, libelleTva: '   ' }, { libelle: 'TVA', taux: 18 }],
    [{ assujettiTva: true, tauxTva: 0 }, null],
    [{ assujettiTva: true, tauxTva: 101 }, null],
    [{ assujettiTva: 'oui', tauxTva: 18 }, null],
  ])('the agency tax of %j', (stocke, attendu) => {
    expect(taxeAgence(fusionnerStructure(stocke))).toEqual(attendu);
  });

  it.each([
    [30, 30],
    [1, 1],
    [365, 365],
    [0, null],
    [366, null],
    [15.5, null],
    ['30', null],
  ])('validity %j days', (v, attendu) => {
    expect(lireValidite(v)).toBe(attendu);
    expect(validiteDevisJours({ validiteDevisJours: v as number })).toBe(attendu ?? 30);
  });

  it.each([
    [18, 18],
    [0.5, 0.5],
    [100, 100],
    [0, null],
    [-5, null],
    [Number.NaN, null],
  ])('tax rate %d', (v, attendu) => {
    expect(lireTaux(v)).toBe(attendu);
  });
});
