// A modal layer of the workspace: a backdrop, a dialog that takes focus when it opens, and an
// optional close on a press outside the dialog.
import type { ComponentChildren } from 'preact';
import { useEffect, useRef } from 'preact/hooks';

export interface ProprietesModale {
  etiquette: string;
  testId: string;
  classe?: string;
  /** Called on a press on the backdrop; the backdrop does nothing without it. */
  onFermer?: () => void;
  children: ComponentChildren;
}

export function Modale(p: ProprietesModale) {
  const boite = useRef<HTMLDivElement>(null);
  useEffect(() => {
    const precedent = document.activeElement instanceof HTMLElement ? document.activeElement : null;
    boite.current?.querySelector<HTMLElement>('[data-focus-initial], button')?.focus();
    // Focus goes back where it was, so keyboard users keep their place in the list.
    return () => {
      if (precedent?.isConnected) precedent.focus();
    };
  }, []);
  return (
    <div
      class="quorix-espace-fond"
      onClick={(e) => {
        if (e.target === e.currentTarget) p.onFermer?.();
      }}
    >
      <div
        ref={boite}
        class={'quorix-espace-modale' + (p.classe ? ' ' + p.classe : '')}
        role="dialog"
        aria-modal="true"
        aria-label={p.etiquette}
        data-testid={p.testId}
      >
        {p.children}
      </div>
    </div>
  );
}
