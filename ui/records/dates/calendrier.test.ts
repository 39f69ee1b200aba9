import { describe, expect, it } from 'vitest';
import {
  ANNEES_CALENDRIER,
  borneAnneeCalendrier,
  cellulesDuMois,
  decalagePremierDuMois,
  deplacerDecennie,
  estBissextile,
  joursDansMois,
} from './calendrier';

describe('leap years and month lengths', () => {
  it.each([
    [1900, false],
    [2000, true],
    [2024, true],
    [2026, false],
    [2028, true],
    [2100, false],
    [2400, true],
  ])('%i leap: %s', (annee, attendu) => {
    expect(estBissextile(annee)).toBe(attendu);
  });

  it.each([
    [2026, 2, 28],
    [2028, 2, 29],
    [1900, 2, 28],
    [2026, 4, 30],
    [2026, 12, 31],
    [2026, 0, 0],
    [2026, 13, 0],
    [2026, 1.5, 0],
  ])('%i-%s has %i days', (annee, mois, attendu) => {
    expect(joursDansMois(annee, mois)).toBe(attendu);
  });
});

describe('month grid', () => {
  it('February 2026 starts with 6 empty cells and has 28 days', () => {
    const cellules = cellulesDuMois(2026, 2);
    expect(cellules.slice(0, 6)).toEqual([null, null, null, null, null, null]);
    expect(cellules.slice(6)).toEqual(Array.from({ length: 28 }, (_, i) => i + 1));
  });

  it('June 2026 starts on a Monday, with no empty cell', () => {
    expect(cellulesDuMois(2026, 6)[0]).toBe(1);
  });

  it('places the 1st of every month of the calendar range on the weekday the Date object gives', () => {
    const desaccords: string[] = [];
    for (let annee = 1920; annee <= 2050; annee++) {
      for (let mois = 1; mois <= 12; mois++) {
        const attendu = (new Date(Date.UTC(annee, mois - 1, 1)).getUTCDay() + 6) % 7;
        if (decalagePremierDuMois(annee, mois) !== attendu) desaccords.push(`${annee}-${mois}`);
      }
    }
    expect(desaccords).toEqual([]);
  });
});

describe('calendar year range', () => {
  it.each([
    [2026, -1, 2016],
    [2026, 1, 2036],
    [1925, -1, 1920],
    [1920, -1, 1920],
    [2045, 1, 2050],
    [2050, 1, 2050],
  ] as const)('from %i, decade %i shows %i', (annee, sens, attendu) => {
    expect(deplacerDecennie(annee, sens)).toBe(attendu);
  });

  it('keeps years outside 1920–2050 out of reach of the year list and the opening year', () => {
    expect(ANNEES_CALENDRIER[0]).toBe(1920);
    expect(ANNEES_CALENDRIER.at(-1)).toBe(2050);
    expect(ANNEES_CALENDRIER).not.toContain(1905);
    expect(borneAnneeCalendrier(1905)).toBe(1920);
    expect(borneAnneeCalendrier(2099)).toBe(2050);
    expect(borneAnneeCalendrier(1987)).toBe(1987);
  });
});
