// @vitest-environment happy-dom
import { render } from 'preact';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { EntreeJournal, ResultatVerification } from '../db';
import { empreinteCourte, texteHorodatageUtc, texteResultatVerification } from './affichage';
import { EcranJournal } from './EcranJournal';

describe('journal screen texts', () => {
  it.each([
    ['2026-12-01T03:10:28.907Z', '2026-12-01 03:10:28'],
    ['2026-01-09T00:00:00Z', '2026-01-09 00:00:00'],
    ['', ''],
    [undefined, ''],
    [17, '17'],
  ])('shows the instant %j as %j', (h, texte) => {
    expect(texteHorodatageUtc(h)).toBe(texte);
  });

  it.each([
    ['b6579bd51794353d1c7e3ddad2e44147', 'b6579bd51794'],
    ['abc', 'abc'],
    [null, ''],
  ])('shortens the digest %j to %j', (hash, texte) => {
    expect(empreinteCourte(hash)).toBe(texte);
  });

  it.each<[ResultatVerification, string]>([
    [{ intact: true, total: 0 }, 'Chaîne SHA-256 intacte (0 entrées).'],
    [{ intact: true, total: 12 }, 'Chaîne SHA-256 intacte (12 entrées).'],
    [{ intact: false, total: 12, anomalieIndex: 0 }, "Anomalie détectée à l'index 0."],
    [{ intact: false, total: 12, anomalieIndex: 7 }, "Anomalie détectée à l'index 7."],
  ])('words the check %j', (r, texte) => {
    expect(texteResultatVerification(r)).toBe(texte);
  });
});

describe('EcranJournal', () => {
  let racine: HTMLElement;
  beforeEach(() => {
    racine = document.createElement('div');
    document.body.append(racine);
  });
  afterEach(() => {
    render(null, racine);
    racine.remove();
  });

  const entree = (n: number, extra: Partial<EntreeJournal> = {}): EntreeJournal => ({
    id: `id-${n}`,
    horodatage: `2026-12-0${n}T03:10:28.907Z`,
    utilisateur: 'proprietaire',
    action: 'CREATION',
    cible: `campagnes_comm:r${n}`,
    details: 'version=1',
    hash_precedent: '0'.repeat(64),
    hash_courant: `${n}`.repeat(64),
    ...extra,
  });

  it('lists the entries it is given with the five columns, in the given order', () => {
    render(<EcranJournal entrees={[entree(2), entree(1, { utilisateur: 'Gérant' })]} verifier={async () => ({ intact: true, total: 2 })} />, racine);
    const ecran = racine.querySelector('[data-testid="ecran-journal"]')!;
    expect(ecran.querySelector('h2')?.textContent).toBe("Journal d'audit chaîné (SHA-256)");
    expect([...ecran.querySelectorAll('th')].map((th) => th.textContent)).toEqual([
      'Horodatage UTC',
      'Utilisateur',
      'Action',
      'Cible',
      'Empreinte',
    ]);
    const lignes = [...ecran.querySelectorAll('tbody tr')].map((tr) => [...tr.querySelectorAll('td')].map((td) => td.textContent));
    expect(lignes).toEqual([
      ['2026-12-02 03:10:28', 'proprietaire', 'CREATION', 'campagnes_comm:r2', '222222222222'],
      ['2026-12-01 03:10:28', 'Gérant', 'CREATION', 'campagnes_comm:r1', '111111111111'],
    ]);
    expect(ecran.querySelector('tbody code')?.textContent).toBe('222222222222');
    expect(racine.querySelector('[data-testid="resultat-journal"]')).toBeNull();
  });

  it.each<[string, () => Promise<ResultatVerification>, string]>([
    ['an intact chain', async () => ({ intact: true, total: 3 }), 'Chaîne SHA-256 intacte (3 entrées).'],
    ['a broken chain', async () => ({ intact: false, total: 3, anomalieIndex: 1 }), "Anomalie détectée à l'index 1."],
    [
      'a check that fails to read',
      async () => {
        throw new Error('QuotaExceededError');
      },
      "Vérification impossible : le journal n'a pas pu être lu.",
    ],
  ])('shows the result of the check for %s', async (_cas, verifier, texte) => {
    render(<EcranJournal entrees={[]} verifier={verifier} />, racine);
    const bouton = racine.querySelector<HTMLButtonElement>('[data-testid="btn-verifier-journal"]')!;
    expect(bouton.textContent).toBe("Vérifier l'intégrité SHA-256");
    bouton.click();
    await vi.waitFor(() => expect(racine.querySelector('[data-testid="resultat-journal"]')?.textContent).toBe(texte));
    expect(bouton.disabled).toBe(false);
  });
});
