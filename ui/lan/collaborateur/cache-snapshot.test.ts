import { describe, expect, it } from 'vitest';
import { creerCacheSnapshot, sansRevision } from './cache-snapshot';
import type { SnapshotBrut } from './reponses';

describe('sansRevision', () => {
  it.each([
    ['the revision at the head is left out', '{"ok":true,"revision":41,"structure":{}}', '"structure":{}}'],
    ['another head is kept whole', '{"ok":false,"erreur":"x"}', '{"ok":false,"erreur":"x"}'],
    ['a revision further in is kept', '{"ok":true,"structure":{"revision":3}}', '{"ok":true,"structure":{"revision":3}}'],
  ])('%s', (_cas, texte, attendu) => {
    expect(sansRevision(texte)).toBe(attendu);
  });
});

describe('snapshot cache', () => {
  const reponse = (revision: number, tables = '{}', statut = 200): SnapshotBrut => ({
    etat: 'texte',
    statut,
    texte: `{"ok":true,"revision":${revision},"tables":${tables}}`,
    etiquette: `"e-${tables}"`,
  });

  it('sends the tag of the answer laid out, until a local change or the end of the session', () => {
    const cache = creerCacheSnapshot();
    expect(cache.etiquette()).toBe('');
    cache.retenir(reponse(1));
    expect(cache.etiquette()).toBe('"e-{}"');
    cache.changementLocal();
    expect(cache.etiquette()).toBe('');
    cache.retenir(reponse(2));
    cache.oublier();
    expect(cache.etiquette()).toBe('');
  });

  it.each<{ cas: string; recue: SnapshotBrut; attendu: boolean }>([
    { cas: 'a 304 to the tag sent', recue: { etat: 'inchange' }, attendu: true },
    { cas: 'the same data under a new revision', recue: reponse(9), attendu: true },
    { cas: 'other data', recue: reponse(9, '{"clients":[]}'), attendu: false },
    // An error page can be the same text twice: it must still be read (and reported).
    { cas: 'the same text under another status', recue: reponse(1, '{}', 500), attendu: false },
    { cas: 'no answer', recue: { etat: 'reseau' }, attendu: false },
  ])('after an answer was kept, $cas is unchanged: $attendu', ({ recue, attendu }) => {
    const cache = creerCacheSnapshot();
    cache.retenir(reponse(1));
    expect(cache.inchange(recue)).toBe(attendu);
  });

  it('an answer the same as the kept one is read again once a local change came', () => {
    const cache = creerCacheSnapshot();
    cache.retenir(reponse(1));
    cache.changementLocal();
    expect(cache.inchange(reponse(2))).toBe(false);
    // Laid out again at the new generation: it counts again.
    cache.retenir(reponse(2));
    expect(cache.inchange(reponse(3))).toBe(true);
  });

  it('a mark tells whether a local change came while a request travelled', () => {
    const cache = creerCacheSnapshot();
    const marque = cache.marque();
    expect(cache.depasse(marque)).toBe(false);
    cache.changementLocal();
    expect(cache.depasse(marque)).toBe(true);
    expect(cache.depasse(cache.marque())).toBe(false);
  });

  it('keeps nothing from a request that got no text', () => {
    const cache = creerCacheSnapshot();
    cache.retenir(reponse(1));
    cache.retenir({ etat: 'reseau' });
    expect(cache.etiquette()).toBe('"e-{}"');
  });
});
