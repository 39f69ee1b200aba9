import { describe, expect, it } from 'vitest';
import { lireTentatives } from '../hote/documents';
import { ligneTentative } from './tentatives';

const a = (h: number, m: number, s: number) => new Date(2026, 11, 14, h, m, s).getTime();

describe('refused sign-ins shown to the owner', () => {
  it('reads the pull document defensively: wrong types give their defaults, non-objects are dropped', () => {
    expect(
      lireTentatives([
        { identifiant: 'awa', echecs: 12, adresses: ['10.0.0.7', 3, '10.0.0.9'], nombre_adresses: 4, dernier_echec_ms: a(14, 5, 32), suspendu_jusqu_ms: 0 },
        { identifiant: 7, echecs: -1, adresses: 'x', nombre_adresses: 1.5 },
        null,
        'awa',
      ]),
    ).toEqual([
      { identifiant: 'awa', echecs: 12, adresses: ['10.0.0.7', '10.0.0.9'], nombreAdresses: 4, dernierEchecMs: a(14, 5, 32), suspenduJusquMs: 0 },
      { identifiant: '', echecs: 0, adresses: [], nombreAdresses: 0, dernierEchecMs: 0, suspenduJusquMs: 0 },
    ]);
  });

  const base = { identifiant: 'awa', echecs: 1, adresses: ['10.0.0.7'], nombreAdresses: 1, dernierEchecMs: a(14, 5, 32), suspenduJusquMs: 0 };
  it.each([
    ['one failure from one address', base, 'awa : 1 échec depuis 1 adresse (10.0.0.7), le dernier à 14:05:32'],
    [
      'more addresses than listed end with an ellipsis',
      { ...base, echecs: 12, adresses: ['10.0.0.7', '10.0.0.9'], nombreAdresses: 4 },
      'awa : 12 échecs depuis 4 adresses (10.0.0.7, 10.0.0.9, …), le dernier à 14:05:32',
    ],
    [
      'a pause still running is named with its end',
      { ...base, echecs: 10, nombreAdresses: 3, adresses: ['10.0.0.1', '10.0.0.2', '10.0.0.3'], suspenduJusquMs: a(14, 20, 0) },
      "awa : 10 échecs depuis 3 adresses (10.0.0.1, 10.0.0.2, 10.0.0.3), le dernier à 14:05:32 · connexion suspendue jusqu'à 14:20:00 pour les appareils qui ne s'y sont jamais connectés",
    ],
    ['a pause already over is not', { ...base, suspenduJusquMs: a(14, 6, 0) }, 'awa : 1 échec depuis 1 adresse (10.0.0.7), le dernier à 14:05:32'],
  ])('%s', (_cas, tentative, attendu) => {
    expect(ligneTentative(tentative, a(14, 10, 0))).toBe(attendu);
  });
});
