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

  it('keeps the default for each field of the wrong type, and only the texts of the header lines', () => {
    const s = fusionnerStructure({
      nomOrganisme: 42,
      niveaux: ['Direction', 7, null, 'Service'],
      paysCode: null,
      devise: { code: 'XAF' },
      mentionsDroite: ['a'],
      villeSignature: 'Pointe-Noire',
      signataireNom: false,
      afficherLogo: 'oui',
      apposerSignature: 1,
      apposerCachet: true,
    });
    expect(s).toEqual({
      ...structureParDefaut(),
      niveaux: ['Direction', 'Service'],
      villeSignature: 'Pointe-Noire',
      apposerCachet: true,
    });
    expect(fusionnerStructure({ niveaux: 'Direction' }).niveaux).toEqual([]);
  });

  it.each([
    ['a PNG data URL', 'data:image/png;base64,iVBORw0KGgo=', true],
    ['a JPEG data URL', 'data:image/jpeg;base64,/9j/4AAQ', true],
    ['a WebP data URL', 'data:image/webp;base64,UklGRg==', false],
    ['an SVG data URL', 'data:image/svg+xml;base64,PHN2Zz4=', false],
    ['a data URL that is not base64', 'data:image/png,<svg onload=alert(1)>', false],
    ['base64 followed by anything', 'data:image/png;base64,AA==" onerror="x', false],
    ['a web address', 'https://example.com/logo.png', false],
    ['a number', 12, false],
  ])('keeps an image given as %s: %j', (_, image, garde) => {
    const s = fusionnerStructure({ logoDataUrl: image, signatureDataUrl: image, cachetDataUrl: image });
    for (const cle of ['logoDataUrl', 'signatureDataUrl', 'cachetDataUrl'] as const) {
      if (garde) expect(s[cle]).toBe(image);
      else expect(cle in s).toBe(false);
    }
  });

  it('does not share the defaults between calls', () => {
    const a = fusionnerStructure(undefined);
    a.niveaux.push('Direction');
    expect(fusionnerStructure(undefined).niveaux).toEqual([]);
  });
});
