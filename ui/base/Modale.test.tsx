// @vitest-environment happy-dom
import { render } from 'preact';
import { act } from 'preact/test-utils';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { echap, focus, tabuler } from './clavier.test-util';
import { Modale, type ProprietesModale } from './Modale';

let racine: HTMLElement;
let ouvreur: HTMLButtonElement;

beforeEach(() => {
  ouvreur = document.createElement('button');
  ouvreur.dataset.testid = 'ouvreur';
  racine = document.createElement('div');
  document.body.append(ouvreur, racine);
  ouvreur.focus();
});
afterEach(() => {
  render(null, racine);
  document.body.replaceChildren();
});

type Options = Partial<Omit<ProprietesModale, 'children'>> & { interieur?: preact.ComponentChildren };

function ouvrir(o: Options = {}) {
  const { interieur, ...props } = o;
  act(() =>
    render(
      <Modale etiquette="Essai" testId="dialogue" {...props}>
        {interieur ?? (
          <>
            <button data-testid="premier">Un</button>
            <input data-testid="champ" data-focus-initial />
            <button data-testid="dernier">Trois</button>
          </>
        )}
      </Modale>,
      racine,
    ),
  );
}

const fermer = () => act(() => render(null, racine));

describe('the modal frame', () => {
  it('is a labelled modal dialog in the look it is given', () => {
    ouvrir({ classeFond: 'fond', classeBoite: 'boite', classe: 'en-plus', 'aria-busy': true });
    const boite = racine.querySelector<HTMLElement>('[data-testid="dialogue"]')!;
    expect(boite.parentElement!.className).toBe('fond');
    expect(boite.className).toBe('boite en-plus');
    expect([boite.getAttribute('role'), boite.getAttribute('aria-modal'), boite.getAttribute('aria-label'), boite.getAttribute('aria-busy')]).toEqual([
      'dialog',
      'true',
      'Essai',
      'true',
    ]);
  });

  it.each<[string, Options, string]>([
    ['the marked control', {}, 'champ'],
    ['the first control without a mark', { interieur: <><p>Texte</p><button data-testid="seul">Ok</button></> }, 'seul'],
    ['the box itself when asked', { focusSurBoite: true, tabIndex: -1 }, 'dialogue'],
  ])('takes focus on %s', (_cas, options, attendu) => {
    ouvrir(options);
    expect(focus()).toBe(attendu);
  });

  it('keeps Tab and Shift+Tab inside, however many times they are pressed', () => {
    ouvrir();
    const avant = Array.from({ length: 4 }, () => (tabuler(), focus()));
    expect(avant).toEqual(['dernier', 'premier', 'champ', 'dernier']);
    const arriere = Array.from({ length: 4 }, () => (tabuler(true), focus()));
    expect(arriere).toEqual(['champ', 'premier', 'dernier', 'champ']);
  });

  it('gives focus back to its opener when it closes', async () => {
    ouvrir();
    tabuler();
    fermer();
    await Promise.resolve();
    expect(focus()).toBe('ouvreur');
  });

  it('closes on Escape and consumes the key, so nothing behind closes too', () => {
    const onFermer = vi.fn();
    ouvrir({ onFermer });
    const e = echap();
    expect(onFermer).toHaveBeenCalledTimes(1);
    expect(e.defaultPrevented).toBe(true);
  });

  it('leaves an Escape an inner layer already took', () => {
    const onFermer = vi.fn();
    ouvrir({ onFermer, interieur: <input data-testid="champ" onKeyDown={(e) => e.key === 'Escape' && e.preventDefault()} /> });
    echap();
    expect(onFermer).not.toHaveBeenCalled();
  });

  it('lets Escape through to the back rule when it has no way out of its own', () => {
    ouvrir();
    expect(echap().defaultPrevented).toBe(false);
  });

  it('while busy, swallows Escape inside and outside and closes nothing', () => {
    const onFermer = vi.fn();
    ouvrir({ onFermer, occupe: true });
    expect(echap().defaultPrevented).toBe(true);
    // A disabled button drops focus to the page: Escape from there must not close it either.
    (document.activeElement as HTMLElement).blur();
    expect(echap().defaultPrevented).toBe(true);
    expect(onFermer).not.toHaveBeenCalled();
    ouvrir({ onFermer, occupe: false });
    racine.querySelector<HTMLElement>('[data-testid="champ"]')!.focus();
    echap();
    expect(onFermer).toHaveBeenCalledTimes(1);
  });

  it('moves focus in again when its content moves on to another item', () => {
    ouvrir({ cleFocus: 'a' });
    tabuler();
    expect(focus()).toBe('dernier');
    ouvrir({ cleFocus: 'a' });
    expect(focus()).toBe('dernier');
    ouvrir({ cleFocus: 'b' });
    expect(focus()).toBe('champ');
  });

  it.each([
    ['closes', true, 1],
    ['ignores', false, 0],
  ])('%s a press on the backdrop as asked', (_cas, fermerSurFond, fois) => {
    const onFermer = vi.fn();
    ouvrir({ onFermer, fermerSurFond });
    const boite = racine.querySelector<HTMLElement>('[data-testid="dialogue"]')!;
    act(() => boite.click());
    act(() => boite.parentElement!.click());
    expect(onFermer).toHaveBeenCalledTimes(fois);
  });
});
