// A modal layer: a backdrop, a dialog that takes focus when it opens (and gives it back on close),
// and an optional close on a press outside the dialog. Its look lives with the workspace styles.
import type { ComponentChildren } from 'preact';
import { useRef } from 'preact/hooks';
import { useFocusCouche } from './focus-couche';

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
  // Focus moves in (and Tab stays in) while open, and goes back to the opener on close.
  useFocusCouche(boite, { modale: true });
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
