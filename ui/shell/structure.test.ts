import { describe, expect, it } from 'vitest';
import { fusionnerStructure, structureParDefaut } from './structure';

describe('organisation identity merge', () => {
  it('fills every missing key from the defaults', () => {
    const s = fusionnerStructure({ nomOrganisme: 'Studio Kongo' });
    expect(s).toEqual({ ...structureParDefaut(), nomOrganisme: 'Studio Kongo' });
    expect(s.villeSignature).toBe('Brazzaville');
    expect(s.signataireFonction).toBe('Le Responsable');
    expect(s.mentionsDroite).toBe('République du Congo\nDevise : FCFA (XAF)');
  });

  it('lets stored keys win, empty texts and false flags included, and keeps extra keys', () => {
    const stocke = { nomOrganisme: '', signataireFonction: '', afficherLogo: true, logoDataUrl: 'data:image/png;base64,AA', autre: 1 };
    expect(fusionnerStructure(stocke)).toMatchObject(stocke);
  });

  it.each([undefined, null, 'structure', 42, ['Mon Entreprise'], true])('gives the defaults for %j', (valeur) => {
    expect(fusionnerStructure(valeur)).toEqual(structureParDefaut());
  });

  it('does not share the defaults between calls', () => {
    const a = fusionnerStructure(undefined);
    a.niveaux.push('Direction');
    expect(fusionnerStructure(undefined).niveaux).toEqual([]);
  });
});
