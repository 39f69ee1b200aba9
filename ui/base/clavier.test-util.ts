// The keyboard as a browser drives it, for component tests in happy-dom (which moves no focus on
// Tab by itself): the page's handlers see the key first; unless one prevents it, Tab moves focus
// to the next focusable element of the whole document, so a layer that does not hold focus loses it.

import { Fragment, h, render, type ComponentType } from 'preact';
import { act } from 'preact/test-utils';

const FOCALISABLES = 'button:not([disabled]), [href], input:not([disabled]), select:not([disabled]), textarea:not([disabled]), [tabindex]:not([tabindex="-1"])';

function presser(cle: string, options: KeyboardEventInit = {}): KeyboardEvent {
  const cible = document.activeElement ?? document.body;
  const e = new KeyboardEvent('keydown', { key: cle, bubbles: true, cancelable: true, ...options });
  cible.dispatchEvent(e);
  return e;
}

/** Tab (Shift+Tab with `arriere`); returns the element that has focus afterwards. */
export function tabuler(arriere = false): Element | null {
  const e = presser('Tab', { shiftKey: arriere });
  if (!e.defaultPrevented) {
    const ordre = [...document.querySelectorAll<HTMLElement>(FOCALISABLES)];
    const i = ordre.indexOf(document.activeElement as HTMLElement);
    const suivant = arriere ? (i <= 0 ? ordre.length - 1 : i - 1) : (i + 1) % ordre.length;
    ordre[suivant]?.focus();
  }
  return document.activeElement;
}

/** Escape on the focused element; returns the event so a test can see whether it was consumed. */
export function echap(): KeyboardEvent {
  return presser('Escape');
}

/** Where focus is, by test id (or tag name for an element without one). */
export function focus(): string {
  const actif = document.activeElement;
  if (!actif || actif === document.body) return '(body)';
  return (actif as HTMLElement).dataset.testid ?? actif.textContent?.trim() ?? actif.tagName;
}

/**
 * Mounts a global layer after a button with test id "ouvreur", which gets focus: the layer's
 * opener, for tests that check where focus goes back. Returns the mount point (unmount with
 * `demonter`).
 */
export function monterAvecOuvreur(Couche: ComponentType): HTMLElement {
  const racine = document.createElement('div');
  document.body.append(racine);
  act(() => render(h(Fragment, null, h('button', { 'data-testid': 'ouvreur' }, 'Ouvrir'), h(Couche, null)), racine));
  racine.querySelector<HTMLElement>('[data-testid="ouvreur"]')!.focus();
  return racine;
}

export function demonter(racine: HTMLElement): void {
  render(null, racine);
  document.body.replaceChildren();
}

