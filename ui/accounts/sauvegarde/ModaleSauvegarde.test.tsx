// @vitest-environment happy-dom
// The backup dialog and the keyboard: focus in on the passphrase, Tab kept inside, Escape closes,
// focus back on the button that opened it.
import { act } from 'preact/test-utils';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { demonter, echap, focus, monterAvecOuvreur, tabuler } from '../../base/clavier.test-util';
import { dialogueSauvegarde } from './etat';
import { ModaleSauvegarde } from './ModaleSauvegarde';
import type { DialogueSauvegarde } from './types';

let racine: HTMLElement;

beforeEach(() => {
  racine = monterAvecOuvreur(ModaleSauvegarde);
});
afterEach(() => {
  act(() => {
    dialogueSauvegarde.value = null;
  });
  demonter(racine);
});

function ouvrir(d: DialogueSauvegarde): void {
  act(() => {
    dialogueSauvegarde.value = d;
  });
}

describe('ModaleSauvegarde and the keyboard', () => {
  it.each<[string, DialogueSauvegarde, string[]]>([
    ['export', { mode: 'export' }, ['input-confirmation-sauvegarde']],
    ['restore', { mode: 'import', texteFichier: '{}' }, []],
  ])('%s: focus on the passphrase, Tab stays inside both ways, Escape closes and focus returns to the opener', async (_cas, d, confirmation) => {
    ouvrir(d);
    expect(focus()).toBe('input-phrase-sauvegarde');
    const vus = new Set<string>();
    for (let i = 0; i < 8; i++) vus.add((tabuler(), focus()));
    for (let i = 0; i < 8; i++) vus.add((tabuler(true), focus()));
    expect([...vus].sort()).toEqual(['Annuler', 'confirmer-sauvegarde', ...confirmation, 'input-phrase-sauvegarde'].sort());

    const e = echap();
    expect(e.defaultPrevented).toBe(true);
    expect(dialogueSauvegarde.value).toBeNull();
    // The layer redraws on the signal's next render pass, and focus moves back after it.
    await vi.waitFor(() => {
      expect(racine.querySelector('[data-testid="modal-sauvegarde"]')).toBeNull();
      expect(focus()).toBe('ouvreur');
    });
  });
});
