import { describe, expect, it } from 'vitest';
import { lireDateTexte } from './lecture';

describe('date reader', () => {
  it.each<[string, string]>([
    ['', ''],
    ['20/11/2026', '20/11/2026'],
    ['5/1/26', '05/01/2026'],
    ['15/3/2026', '15/03/2026'],
    ['15.03.2026', '15/03/2026'],
    ['15-03-2026', '15/03/2026'],
    ['15 03 2026', '15/03/2026'],
    ['1/1/99', '01/01/1999'],
    ['1/1/29', '01/01/2029'],
    ['2026-03-15', '15/03/2026'],
    ['2026-03-15T10:30:00Z', '15/03/2026'],
    ['2026/3/15', '15/03/2026'],
    ['15032026', '15/03/2026'],
    ['15 mars 2026', '15/03/2026'],
    ['1er mars 2026', '01/03/2026'],
    ['15 Février 2026', '15/02/2026'],
    ['15 fevr. 2026', '15/02/2026'],
    ['15-mars-26', '15/03/2026'],
    ['3 août 2026', '03/08/2026'],
    ['lundi 16 mars 2026', '16/03/2026'],
    ['29/02/2028', '29/02/2028'],
  ])('%j reads as %j', (saisie, date) => {
    expect(lireDateTexte(saisie)).toEqual({ ok: true, date });
  });

  it.each<[string, string]>([
    ['31/02/2026', "« 31/02/2026 » n'est pas une date valide : la date 31/02/2026 n'existe pas dans le calendrier"],
    ['03/15/2026', "« 03/15/2026 » n'est pas une date valide : le mois doit être compris entre 01 et 12"],
    ['1/1/1899', "« 1/1/1899 » n'est pas une date valide : l'année doit être comprise entre 1900 et 2100"],
    ['15 marsh 2026', "« 15 marsh 2026 » n'est pas une date (attendu JJ/MM/AAAA)"],
    ['15/03-2026', "« 15/03-2026 » n'est pas une date (attendu JJ/MM/AAAA)"],
    ['#N/A', "« #N/A » n'est pas une date (attendu JJ/MM/AAAA)"],
    ['bientôt', "« bientôt » n'est pas une date (attendu JJ/MM/AAAA)"],
  ])('%j is refused', (saisie, message) => {
    expect(lireDateTexte(saisie)).toMatchObject({ ok: false, message });
  });
});
