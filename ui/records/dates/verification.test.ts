import { describe, expect, it } from 'vitest';
import { verifierDate, verifierDateEnCours, verifierDateQuittee } from './verification';

const FORMAT = 'Format attendu : JJ/MM/AAAA (ex. 20/11/2026).';
const JOUR = 'Le jour doit être compris entre 01 et 31.';
const MOIS = 'Le mois doit être compris entre 01 et 12.';
const ANNEE = "L'année doit être comprise entre 1900 et 2100.";
const OBLIGATOIRE = 'La date est obligatoire (format JJ/MM/AAAA).';
const inexistante = (t: string) => `La date ${t} n'existe pas dans le calendrier.`;

describe('strict check', () => {
  it.each([
    // valid dates give their ISO form built from the same digits
    ['20/11/2026', { valide: true, iso: '2026-11-20' }],
    ['  20/11/2026\t', { valide: true, iso: '2026-11-20' }],
    ['29/02/2028', { valide: true, iso: '2028-02-29' }],
    ['29/02/2000', { valide: true, iso: '2000-02-29' }],
    ['01/01/1900', { valide: true, iso: '1900-01-01' }],
    ['01/01/2100', { valide: true, iso: '2100-01-01' }],
    ['31/12/2100', { valide: true, iso: '2100-12-31' }],
    ['30/04/2026', { valide: true, iso: '2026-04-30' }],
    // days the month does not have
    ['31/02/2026', { valide: false, message: inexistante('31/02/2026') }],
    ['29/02/2026', { valide: false, message: inexistante('29/02/2026') }],
    ['29/02/1900', { valide: false, message: inexistante('29/02/1900') }],
    ['31/04/2026', { valide: false, message: inexistante('31/04/2026') }],
    ['32/01/2026', { valide: false, message: inexistante('32/01/2026') }],
    ['00/05/2026', { valide: false, message: inexistante('00/05/2026') }],
    [' 31/02/2026 ', { valide: false, message: inexistante('31/02/2026') }],
    // month and year bounds, month first, then year, then day
    ['15/13/2026', { valide: false, message: MOIS }],
    ['01/00/2026', { valide: false, message: MOIS }],
    ['32/13/1899', { valide: false, message: MOIS }],
    ['01/01/1899', { valide: false, message: ANNEE }],
    ['00/01/2101', { valide: false, message: ANNEE }],
    // anything not shaped JJ/MM/AAAA
    ['', { valide: false, message: FORMAT }],
    ['1/1/2026', { valide: false, message: FORMAT }],
    ['20/11/26', { valide: false, message: FORMAT }],
    ['20-11-2026', { valide: false, message: FORMAT }],
    ['2026-11-20', { valide: false, message: FORMAT }],
    ['20/11/2026x', { valide: false, message: FORMAT }],
    ['20/11/ 2026', { valide: false, message: FORMAT }],
    ['２０/11/2026', { valide: false, message: FORMAT }],
  ])('%j', (texte, attendu) => {
    expect(verifierDate(texte)).toEqual(attendu);
  });

  it.each([[20112026], [null], [undefined], [{ jour: 20 }], [['20/11/2026']]])(
    'answers the format message for a stored value that is not text (%j)',
    (valeur) => {
      expect(verifierDate(valeur)).toEqual({ valide: false, message: FORMAT });
    },
  );

  it('agrees with the Gregorian calendar on every day from 1900 to 2100', () => {
    const desaccords: string[] = [];
    for (let annee = 1900; annee <= 2100; annee++) {
      for (let mois = 1; mois <= 12; mois++) {
        for (let jour = 1; jour <= 31; jour++) {
          const reference = new Date(Date.UTC(annee, mois - 1, jour));
          const existe = reference.getUTCMonth() === mois - 1 && reference.getUTCDate() === jour;
          const texte = `${String(jour).padStart(2, '0')}/${String(mois).padStart(2, '0')}/${annee}`;
          if (verifierDate(texte).valide !== existe) desaccords.push(texte);
        }
      }
    }
    expect(desaccords).toEqual([]);
  });
});

describe('progressive check while typing', () => {
  it.each([
    ['', true, { valide: false, message: OBLIGATOIRE }],
    ['   ', true, { valide: false, message: OBLIGATOIRE }],
    ['', false, { valide: true }],
    // incomplete texts are fine until a day or a month is wrong
    ['2', true, { valide: true }],
    ['20', true, { valide: true }],
    ['20/1', true, { valide: true }],
    ['20/11/202', true, { valide: true }],
    ['00', false, { valide: false, message: JOUR }],
    ['32', false, { valide: false, message: JOUR }],
    ['20/13', false, { valide: false, message: MOIS }],
    ['20/00', false, { valide: false, message: MOIS }],
    ['23/20/26', false, { valide: false, message: MOIS }],
    // the day message wins over the calendar one while typing
    ['32/01/2026', false, { valide: false, message: JOUR }],
    ['00/05/2026', false, { valide: false, message: JOUR }],
    ['15/13/2026', false, { valide: false, message: MOIS }],
    // complete texts go to the strict check
    ['31/02/2026', true, { valide: false, message: inexistante('31/02/2026') }],
    ['01/01/1899', true, { valide: false, message: ANNEE }],
    ['20/11/2026', true, { valide: true, iso: '2026-11-20' }],
    // only digits count for the day and month, whatever separates them
    ['2026-11-20', false, { valide: false, message: MOIS }],
  ] as const)('%j (obligatoire: %s)', (texte, obligatoire, attendu) => {
    expect(verifierDateEnCours(texte, obligatoire)).toEqual(attendu);
  });
});

describe('check on leaving the input', () => {
  it.each([
    ['', true, { valide: false, message: OBLIGATOIRE }],
    [' ', true, { valide: false, message: OBLIGATOIRE }],
    ['', false, { valide: true }],
    [null, false, { valide: true }],
    ['20/11', false, { valide: false, message: FORMAT }],
    ['32/01/2026', false, { valide: false, message: inexistante('32/01/2026') }],
    ['15/13/2026', true, { valide: false, message: MOIS }],
    ['20/11/2026', true, { valide: true, iso: '2026-11-20' }],
  ] as const)('%j (obligatoire: %s)', (texte, obligatoire, attendu) => {
    expect(verifierDateQuittee(texte, obligatoire)).toEqual(attendu);
  });
});
