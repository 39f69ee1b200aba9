// A view whose code is a lazy chunk, kept out of the first screen's script: it is loaded the
// first time it is drawn (or ahead, with `precharger`), draws nothing until then, and renders
// like a static component once loaded. A failed load is tried again at the next draw.
import { signal } from '@preact/signals';
import { h, type ComponentType, type VNode } from 'preact';

export interface ComposantDiffere<P> {
  (p: P): VNode | null;
  /** Starts loading before the first draw. */
  precharger(): Promise<void>;
}

export function composantDiffere<P extends object>(charger: () => Promise<ComponentType<P>>, surEchec?: (e: unknown) => void): ComposantDiffere<P> {
  const composant = signal<{ C: ComponentType<P> } | null>(null);
  let chargement: Promise<void> | undefined;
  const precharger = () =>
    (chargement ??= charger().then(
      (C) => {
        composant.value = { C };
      },
      (e: unknown) => {
        chargement = undefined;
        surEchec?.(e);
      },
    ));
  function Differe(p: P) {
    const charge = composant.value;
    if (!charge) {
      void precharger();
      return null;
    }
    return h(charge.C, p) as VNode;
  }
  return Object.assign(Differe, { precharger });
}
