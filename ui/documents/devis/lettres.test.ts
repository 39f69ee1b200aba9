import { describe, expect, it } from 'vitest';
import { montantEnLettres } from './lettres';

describe('amounts in French words', () => {
  it.each([
    [0, 'zéro franc CFA'],
    [1, 'un franc CFA'],
    [2, 'deux francs CFA'],
    [16, 'seize francs CFA'],
    [17, 'dix-sept francs CFA'],
    [21, 'vingt et un francs CFA'],
    [22, 'vingt-deux francs CFA'],
    [61, 'soixante et un francs CFA'],
    [70, 'soixante-dix francs CFA'],
    [71, 'soixante et onze francs CFA'],
    [72, 'soixante-douze francs CFA'],
    [80, 'quatre-vingts francs CFA'],
    [81, 'quatre-vingt-un francs CFA'],
    [91, 'quatre-vingt-onze francs CFA'],
    [99, 'quatre-vingt-dix-neuf francs CFA'],
    [100, 'cent francs CFA'],
    [101, 'cent un francs CFA'],
    [180, 'cent quatre-vingts francs CFA'],
    [200, 'deux cents francs CFA'],
    [201, 'deux cent un francs CFA'],
    [1000, 'mille francs CFA'],
    [1001, 'mille un francs CFA'],
    [2000, 'deux mille francs CFA'],
    [21_000, 'vingt et un mille francs CFA'],
    [80_000, 'quatre-vingt mille francs CFA'],
    [180_000, 'cent quatre-vingt mille francs CFA'],
    [200_000, 'deux cent mille francs CFA'],
    [350_000, 'trois cent cinquante mille francs CFA'],
    [413_000, 'quatre cent treize mille francs CFA'],
    [1_000_000, 'un million de francs CFA'],
    [1_000_001, 'un million un francs CFA'],
    [2_500_000, 'deux millions cinq cent mille francs CFA'],
    [80_000_000, 'quatre-vingts millions de francs CFA'],
    [200_000_000, 'deux cents millions de francs CFA'],
    [1_200_080_000, 'un milliard deux cents millions quatre-vingt mille francs CFA'],
    [3_000_000_000, 'trois milliards de francs CFA'],
  ])('%d', (montant, attendu) => {
    expect(montantEnLettres(montant, 'FCFA')).toEqual({ ok: true, texte: attendu });
  });

  it.each([
    ['CDF', 2, 'deux francs congolais'],
    ['CDF', 1, 'un franc congolais'],
    ['XOF', 5, 'cinq francs CFA'],
    ['EUR', 5, 'cinq EUR'],
    ['  ', 5, 'cinq francs CFA'],
  ])('currency %s', (devise, montant, attendu) => {
    expect(montantEnLettres(montant, devise)).toEqual({ ok: true, texte: attendu });
  });

  it.each([
    [350_000.5, 'Montant avec centimes (350000,5)'],
    [0.25, 'Montant avec centimes (0,25)'],
    [-1, 'Montant négatif'],
    [Number.NaN, 'Montant illisible'],
    [1e12, 'Montant trop grand'],
  ])('refuses %d rather than round it', (montant, debut) => {
    const r = montantEnLettres(montant, 'FCFA');
    expect(r.ok).toBe(false);
    expect(!r.ok && r.message.startsWith(debut)).toBe(true);
  });
});
