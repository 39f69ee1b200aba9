// @vitest-environment happy-dom
import { render } from 'preact';
import { act } from 'preact/test-utils';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { composantDiffere, ecranDiffere, MESSAGE_CHARGEMENT_IMPOSSIBLE } from './differe';

let racine: HTMLElement;
afterEach(() => {
  render(null, racine);
  racine.remove();
});
function monter(vue: preact.ComponentChild) {
  racine = document.createElement('div');
  document.body.appendChild(racine);
  render(vue, racine);
}
const attendreChargement = () => act(() => new Promise<void>((ok) => setTimeout(ok, 0)));

const Etiquette = (p: { texte: string; children?: preact.ComponentChildren }) => (
  <span>
    {p.texte}
    {p.children}
  </span>
);

describe('composantDiffere', () => {
  it('draws nothing until its code arrives, then every instance with its own properties, loading once', async () => {
    const charger = vi.fn(() => Promise.resolve(Etiquette));
    const Differe = composantDiffere(charger);
    monter(
      <>
        <Differe texte="un" />
        <Differe texte="deux">
          <b>!</b>
        </Differe>
      </>,
    );
    expect(racine.innerHTML).toBe('');
    await attendreChargement();
    expect(racine.innerHTML).toBe('<span>un</span><span>deux<b>!</b></span>');
    expect(charger).toHaveBeenCalledTimes(1);
  });

  it('is drawn at once when loaded ahead with precharger', async () => {
    const Differe = composantDiffere(() => Promise.resolve(Etiquette));
    await Differe.precharger();
    monter(<Differe texte="prêt" />);
    expect(racine.innerHTML).toBe('<span>prêt</span>');
  });

  it('reports a failed load and tries again at the next draw', async () => {
    const charger = vi.fn().mockRejectedValueOnce(new Error('chunk absent')).mockResolvedValue(Etiquette);
    const echecs: unknown[] = [];
    const Differe = composantDiffere<{ texte: string }>(charger, (e) => echecs.push(e));
    monter(<Differe texte="a" />);
    await attendreChargement();
    expect(racine.innerHTML).toBe('');
    expect(echecs).toHaveLength(1);
    await act(() => render(<Differe texte="b" />, racine));
    await attendreChargement();
    expect(racine.innerHTML).toBe('<span>b</span>');
    expect(charger).toHaveBeenCalledTimes(2);
  });
});

describe('ecranDiffere', () => {
  it('shows why a screen is missing when its code cannot load, and loads it again on "Réessayer"', async () => {
    const charger = vi.fn().mockRejectedValueOnce(new Error('réseau coupé')).mockResolvedValue(Etiquette);
    const Ecran = ecranDiffere<{ texte: string }>(charger);
    monter(<Ecran texte="écran" />);
    await attendreChargement();
    const alerte = racine.querySelector('[role="alert"]');
    expect(alerte?.textContent).toContain(MESSAGE_CHARGEMENT_IMPOSSIBLE);
    await act(() => racine.querySelector('button')!.click());
    await attendreChargement();
    expect(racine.innerHTML).toBe('<span>écran</span>');
    expect(charger).toHaveBeenCalledTimes(2);
  });
});
