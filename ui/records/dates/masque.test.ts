import { describe, expect, it } from 'vitest';
import { curseurApresMasque, masquerDate, segmentSousCurseur } from './masque';
import { verifierDateEnCours } from './verification';

describe('mask', () => {
  it.each([
    ['', ''],
    ['2', '2'],
    ['20', '20'],
    ['201', '20/1'],
    ['2011', '20/11'],
    ['20112', '20/11/2'],
    ['20112026', '20/11/2026'],
    ['201120261', '20/11/2026'],
    ['20/11/2026', '20/11/2026'],
    ['20/', '20'],
    // parts typed with their own separators are kept (the field reads them when left)
    ['2/3/2026', '2/3/2026'],
    ['5/1/26', '5/1/26'],
    ['5.1.26', '5/1/26'],
    ['05/1/26', '05/1/26'],
    ['15 mars 2026', '15 mars 2026'],
    ['20.11.2026', '20/11/2026'],
    ['ab12cd', '12'],
    // a pasted ISO date, even with a time, becomes date text
    ['2026-11-20', '20/11/2026'],
    [' 2026-11-20 ', '20/11/2026'],
    ['2026-11-20T08:30:00.000Z', '20/11/2026'],
    // not an ISO date: only its digits count
    ['2026-1-20', '20/26/120'],
  ])('%j shows %j', (saisie, attendu) => {
    expect(masquerDate(saisie)).toBe(attendu);
  });

  it.each([
    ['20112026', '20/11/2026', undefined],
    ['20/11/2026', '20/11/2026', undefined],
    ['2/3/2026', '2/3/2026', undefined],
    ['5/1/26', '5/1/26', undefined],
    ['5/13/', '5/13/', 'Le mois doit être compris entre 01 et 12.'],
    ['40/1', '40/1', 'Le jour doit être compris entre 01 et 31.'],
    ['15132026', '15/13/2026', 'Le mois doit être compris entre 01 et 12.'],
  ])('typing %j key by key shows %j', (touches, attendu, message) => {
    let affiche = '';
    for (const touche of touches) affiche = masquerDate(affiche + touche);
    expect(affiche).toBe(attendu);
    expect(verifierDateEnCours(affiche, true).message).toBe(message);
  });

  it.each([[null], [undefined], [20112026]])('never fails on a value that is not text (%j)', (valeur) => {
    expect(masquerDate(valeur)).toBe(valeur === 20112026 ? '20/11/2026' : '');
  });
});

describe('caret after masking', () => {
  it.each([
    // [text before the mask, caret in it, shown text, caret expected]
    ['201', 3, '20/1', 4],
    ['20/', 3, '20', 2],
    ['2011/2026', 2, '20/11/2026', 2],
    ['20/911/2026', 4, '20/91/1202', 4],
    // deleting a digit of the day leaves month and year where they are
    ['0/11/2026', 0, '0/11/2026', 0],
    ['2026-11-20', 4, '20/11/2026', 10],
    ['x', 1, '', 0],
    ['201120261', 9, '20/11/2026', 10],
    // a separator typed after a one-digit part: the caret stays after it
    ['15/3.', 5, '15/3/', 5],
  ])('%j with the caret at %i shows %j with the caret at %i', (brut, curseur, masque, attendu) => {
    expect(masquerDate(brut)).toBe(masque);
    expect(curseurApresMasque(brut, curseur, masque)).toBe(attendu);
  });
});

describe('segment under the caret', () => {
  it.each([
    [0, [0, 2]],
    [2, [0, 2]],
    [3, [3, 5]],
    [5, [3, 5]],
    [6, [6, 10]],
    [10, [6, 10]],
  ])('caret %i selects %j', (position, attendu) => {
    expect(segmentSousCurseur(position)).toEqual(attendu);
  });
});
