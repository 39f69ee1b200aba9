import { describe, expect, it } from 'vitest';
import { candidatsSuggestions, filtrerSuggestions } from './suggestions';

const annuaire = [
  { nom_complet: 'Pharmacie du Plateau' },
  { nom_complet: 'Supermarché Étoile Plus (Poto-Poto)', est_exemple: true },
  { nom_complet: '  Boulangerie   Élan ' },
  { nom_complet: 'Clinique Sourire', est_formation: true },
  { nom_complet: '' },
  { nom_complet: 42 },
  null,
  'fiche',
];
const campagnes = [{ nom_client: 'PHARMACIE DU PLATEAU' }, { nom_client: 'Boulangerie Elan' }, { nom_client: 'Garage Moderne' }, {}];

describe('names offered', () => {
  it('keeps one spelling per name, the directory first, without samples, practice records or junk', () => {
    expect(
      candidatsSuggestions([
        { fiches: annuaire, cle: 'nom_complet' },
        { fiches: campagnes, cle: 'nom_client' },
      ]),
    ).toEqual(['Pharmacie du Plateau', 'Boulangerie Élan', 'Garage Moderne']);
  });

  it('gives nothing for sources that are not lists', () => {
    expect(candidatsSuggestions([{ fiches: 'rien' as unknown as unknown[], cle: 'nom_client' }])).toEqual([]);
  });
});

describe('names matching what is typed', () => {
  const candidats = ['Pharmacie du Plateau', 'Boulangerie Élan', 'Garage Moderne', 'Élan Sport', 'Pharmacie Centrale', 'Clinique Élancourt'];

  it.each<[string, string, string[]]>([
    ['nothing typed', '  ', []],
    ['accents and case ignored', 'elan', ['Élan Sport', 'Boulangerie Élan', 'Clinique Élancourt']],
    ['a start comes before a middle', 'pharm', ['Pharmacie du Plateau', 'Pharmacie Centrale']],
    ['inside a name', 'plateau', ['Pharmacie du Plateau']],
    ['repeated spaces typed', 'pharmacie   du', ['Pharmacie du Plateau']],
    ['no match: a new name is fine', 'Imprimerie Nouvelle', []],
    ['the exact name is typed: nothing more to offer', 'Garage Moderne', []],
    ['the same name spelled otherwise: the recorded spelling is offered', 'garage moderne', ['Garage Moderne']],
  ])('%s', (_, saisie, attendus) => {
    expect(filtrerSuggestions(candidats, saisie)).toEqual(attendus);
  });

  it('shows at most the limit', () => {
    const beaucoup = Array.from({ length: 20 }, (_, i) => `Client ${i}`);
    expect(filtrerSuggestions(beaucoup, 'client')).toHaveLength(8);
    expect(filtrerSuggestions(beaucoup, 'client', 3)).toEqual(['Client 0', 'Client 1', 'Client 2']);
  });
});
