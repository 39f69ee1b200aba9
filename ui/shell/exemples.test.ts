// The dashboard's sample loading: a failure reaches the user, a success clears it. (Views of the
// records follow the database's change feed, which only a committed write moves.)
import { afterEach, describe, expect, it, vi } from 'vitest';

const generer = vi.fn<(auteur: string) => Promise<number>>();
vi.mock('../records/exemples', () => ({ genererExemples: (auteur: string) => generer(auteur) }));

const { chargerExemples, erreurExemples, exemplesEnCours, MESSAGE_ECHEC_EXEMPLES } = await import('./exemples');

afterEach(() => {
  generer.mockReset();
  erreurExemples.value = '';
});

describe('loading the samples from the dashboard', () => {
  it('shows a failure, then clears it when a new try succeeds', async () => {
    generer.mockRejectedValueOnce(new DOMException('QuotaExceededError'));
    await chargerExemples();
    expect(erreurExemples.value).toBe(MESSAGE_ECHEC_EXEMPLES);
    expect(exemplesEnCours.value).toBe(false);

    generer.mockResolvedValueOnce(15);
    const essai = chargerExemples();
    expect(erreurExemples.value).toBe('');
    await essai;
    expect(erreurExemples.value).toBe('');
    expect(generer).toHaveBeenLastCalledWith('proprietaire');
  });
});
