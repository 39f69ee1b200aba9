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

export const MESSAGE_CHARGEMENT_IMPOSSIBLE = 'Impossible de charger cet écran. Vérifiez la connexion puis réessayez.';

/**
 * A whole screen as a lazy chunk: like `composantDiffere`, but a failed load (a phone losing the
 * Wi-Fi while the chunk travels) shows a message with "Réessayer" instead of an empty screen.
 */
export function ecranDiffere<P extends object>(charger: () => Promise<ComponentType<P>>): ComposantDiffere<P> {
  const echec = signal(false);
  const Interne = composantDiffere(charger, () => (echec.value = true));
  function Ecran(p: P) {
    if (!echec.value) return h(Interne, p) as VNode;
    return (
      <div class="quorix-carte quorix-chargement-echoue" role="alert">
        <p>{MESSAGE_CHARGEMENT_IMPOSSIBLE}</p>
        {/* Drawing the screen again starts a new load. */}
        <button type="button" class="quorix-bouton" onClick={() => (echec.value = false)}>
          Réessayer
        </button>
      </div>
    );
  }
  return Object.assign(Ecran, { precharger: Interne.precharger });
}

/** Runs `travail` once the frame in progress has been painted (loading ahead without delaying it). */
export function apresPeinture(travail: () => void): void {
  if (typeof requestAnimationFrame !== 'function') {
    setTimeout(travail, 0);
    return;
  }
  requestAnimationFrame(() => setTimeout(travail, 0));
}
