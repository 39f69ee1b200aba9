import { describe, expect, it } from 'vitest';
import { dateDuJour, dateFrVersIso, isoVersDateFr } from './conversions';
import { verifierDate } from './verification';

describe('ISO to date text', () => {
  it.each([
    ['2026-11-20', '20/11/2026'],
    ['2026-11-20T10:00:00.000Z', '20/11/2026'],
    ['20/11/2026', '20/11/2026'],
    [' 2026-11-20', ' 2026-11-20'],
    ['2026-1-20', '2026-1-20'],
    ['', ''],
    [null, ''],
    [42, '42'],
  ])('%j gives %j', (texte, attendu) => {
    expect(isoVersDateFr(texte)).toBe(attendu);
  });
});

describe('date text to ISO (sort key)', () => {
  it.each([
    ['20/11/2026', '2026-11-20'],
    ['31/02/2026', '2026-02-31'],
    ['20/11/26', '20/11/26'],
    ['', ''],
    [undefined, ''],
  ])('%j gives %j', (texte, attendu) => {
    expect(dateFrVersIso(texte)).toBe(attendu);
  });

  it('sorts date texts in calendar order', () => {
    const dates = ['05/03/2027', '20/11/2026', '01/12/2026', '31/01/2025'];
    const triees = [...dates].sort((a, b) => dateFrVersIso(a).localeCompare(dateFrVersIso(b)));
    expect(triees).toEqual(['31/01/2025', '20/11/2026', '01/12/2026', '05/03/2027']);
  });

  it.each(['20/11/2026', '29/02/2028', '01/01/1900'])('round-trips %j', (texte) => {
    expect(isoVersDateFr(dateFrVersIso(texte))).toBe(texte);
    expect(verifierDate(texte).iso).toBe(dateFrVersIso(texte));
  });
});

describe('today', () => {
  it.each([
    [new Date(2026, 10, 20, 0, 0, 0), '20/11/2026'],
    [new Date(2026, 0, 5, 23, 59, 59), '05/01/2026'],
    [new Date(2026, 2, 1, 0, 30), '01/03/2026'],
    [new Date(2028, 1, 29, 12), '29/02/2028'],
  ])('the local calendar day of %s is %j', (instant, attendu) => {
    expect(dateDuJour(instant)).toBe(attendu);
  });

  it('is a valid date text of the device clock', () => {
    const avant = new Date();
    const texte = dateDuJour();
    expect(verifierDate(texte).valide).toBe(true);
    expect([dateDuJour(avant), dateDuJour(new Date())]).toContain(texte);
  });
});
