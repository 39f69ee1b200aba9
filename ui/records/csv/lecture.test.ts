import { describe, expect, it } from 'vitest';
import { analyserLigne, choisirSeparateur, ErreurCsv, ErreurTropDeLignesCsv, lireEnregistrements, normaliserFinsDeLigne, retirerBom } from '.';

describe('line parser', () => {
  it.each([
    ['plain cells', 'a;b;c', ';', ['a', 'b', 'c']],
    ['cells are trimmed, the last one too', '  a ; b\t;  c  ', ';', ['a', 'b', 'c']],
    ['empty cells are kept', 'a;;', ';', ['a', '', '']],
    ['a quoted separator', '"a;b";c', ';', ['a;b', 'c']],
    ['doubled quotes inside quotes', '"Écran 15"" plat";x', ';', ['Écran 15" plat', 'x']],
    ['quotes opening inside a cell', 'ab"c;d"e;f', ';', ['abc;de', 'f']],
    ['quotes left open inside a cell run to the end of the line', 'ab"c;d', ';', ['abc;d']],
    ['the comma is an ordinary character with ";"', 'Lomba, Hervé;2', ';', ['Lomba, Hervé', '2']],
    ['with ",", the semicolon is', 'a;b,c', ',', ['a;b', 'c']],
    ['an empty line is one empty cell', '', ';', ['']],
    ['a lone carriage return is part of the cell', 'a\rb;c', ';', ['a\rb', 'c']],
    ['quoted spaces are trimmed too', '"  a  ";b', ';', ['a', 'b']],
  ])('%s', (_, ligne, sep, cellules) => {
    expect(analyserLigne(ligne, sep)).toEqual(cellules);
  });
});

describe('records of a file', () => {
  it.each([
    ['LF and CR LF both end a line', 'a;b\nc;d\r\ne;f', [['a', 'b'], ['c', 'd'], ['e', 'f']]],
    ['blank and white-space-only lines are dropped', '\n a;b\r\n   \r\n\t\nc;d\n\n', [['a', 'b'], ['c', 'd']]],
    ['a quoted cell keeps its line breaks', 'a;"ligne 1\r\nligne 2\n\nligne 4";b\nc;d', [['a', 'ligne 1\r\nligne 2\n\nligne 4', 'b'], ['c', 'd']]],
    ['quotes opened inside a cell end with the line', 'a;x"y\nc;d', [['a', 'xy'], ['c', 'd']]],
    ['a line of separators is a record', ';;\na', [['', '', ''], ['a']]],
    ['quotes only make a record', '""\na', [[''], ['a']]],
  ])('%s', (_, texte, attendu) => {
    expect(lireEnregistrements(texte, ';')).toEqual(attendu);
  });

  it.each([
    ['left open at the end of the file', 'a;b\n"c;d\ne;f'],
    ['closed on a later line by a quote inside a value', 'Client;Prix\n"Pharmacie;10\nBoutique "Le Palmier";20\nGarage;30'],
    ['closed on a later line with text after the quote', 'a;b\n"c;d\ne"x;f\ng;h'],
  ])('refuses a quote that does not close on its line and is %s', (_, texte) => {
    expect(() => lireEnregistrements(texte, ';')).toThrow(ErreurCsv);
  });

  it.each([
    ['before the separator', 'a;"x\ny"  ;b\nc;d', [['a', 'x\ny', 'b'], ['c', 'd']]],
    ['before a CR LF line end', 'a;"x\ny"\r\nc;d', [['a', 'x\ny'], ['c', 'd']]],
    ['at the end of the text', 'a;"x\ny"', [['a', 'x\ny']]],
    ['with a doubled quote inside', 'a;"x""\n""y";b', [['a', 'x"\n"y', 'b']]],
  ])('reads a quote spanning lines that closes its cell cleanly %s', (_, texte, attendu) => {
    expect(lireEnregistrements(texte, ';')).toEqual(attendu);
  });
});

describe('separator and byte order mark', () => {
  it.each([
    ['a;b\nc,d', ';'],
    ['a,b\nc,d', ','],
    ['a\tb\tc\nd\te\tf', '\t'],
    // a title line above the header, and commas inside amounts, do not decide
    ['Répertoire, clients au 31/12/2025\n\nNom;Prix\nA;1 234,5\nB;2,25', ';'],
    ['Nom\tNote\nA\tx;y\nB\tz', '\t'],
    ['\n  \na;b', ';'],
    ['titre seul', ','],
    ['', ','],
  ])('%j reads with %j', (texte, sep) => {
    expect(choisirSeparateur(texte)).toBe(sep);
  });

  it('removes one leading byte order mark only', () => {
    expect(retirerBom('\uFEFFa;b')).toBe('a;b');
    expect(retirerBom('a\uFEFF')).toBe('a\uFEFF');
  });
});

describe('line numbers and limits', () => {
  it('gives the line each record starts on, a multi-line note counting its lines', () => {
    const numeros: number[] = [];
    lireEnregistrements('a;b\n\nc;"x\ny"\nd;e', ';', { numeros });
    expect(numeros).toEqual([1, 3, 5]);
  });

  it('stops past the maximum of records', () => {
    expect(() => lireEnregistrements('a\nb\nc', ';', { maximum: 2 })).toThrow(ErreurTropDeLignesCsv);
    expect(lireEnregistrements('a\nb', ';', { maximum: 2 })).toHaveLength(2);
  });

  it('reads lone carriage returns as line ends once normalised', () => {
    expect(lireEnregistrements(normaliserFinsDeLigne('a;b\rc;d\r\ne;f'), ';')).toEqual([['a', 'b'], ['c', 'd'], ['e', 'f']]);
  });
});
