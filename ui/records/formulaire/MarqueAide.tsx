// The "?" mark beside a form label: a button that shows the field's hint under the label on a
// click, a tap, Enter or Space (not only on hover, so keyboard and touch users see it too), and
// hides it on a second press, Escape, or a press elsewhere.
import { useEffect, useRef, useState } from 'preact/hooks';

export interface ProprietesMarqueAide {
  /** Id of the bubble (referenced by the button). */
  id: string;
  /** The hint. */
  texte: string;
  /** The field's label, for the button's accessible name. */
  libelle: string;
}

export function MarqueAide(p: ProprietesMarqueAide) {
  const [ouvert, setOuvert] = useState(false);
  const bouton = useRef<HTMLButtonElement>(null);

  useEffect(() => {
    if (!ouvert) return;
    const surTouche = (e: KeyboardEvent) => {
      if (e.key !== 'Escape') return;
      // The bubble is the top layer: this Escape closes it and nothing behind it.
      e.preventDefault();
      e.stopPropagation();
      setOuvert(false);
      bouton.current?.focus();
    };
    const surPression = (e: PointerEvent) => {
      if (e.target instanceof Node && !bouton.current?.contains(e.target)) setOuvert(false);
    };
    window.addEventListener('keydown', surTouche, true);
    document.addEventListener('pointerdown', surPression, true);
    return () => {
      window.removeEventListener('keydown', surTouche, true);
      document.removeEventListener('pointerdown', surPression, true);
    };
  }, [ouvert]);

  return (
    <>
      <button
        ref={bouton}
        type="button"
        class="quorix-form-aide"
        title={p.texte}
        aria-label={'Aide : ' + p.libelle}
        aria-expanded={ouvert ? 'true' : 'false'}
        aria-controls={ouvert ? p.id : undefined}
        onClick={() => setOuvert((o) => !o)}
      >
        <span aria-hidden="true">?</span>
      </button>
      {ouvert && (
        <span id={p.id} class="quorix-form-bulle" role="note" data-testid={p.id}>
          {p.texte}
        </span>
      )}
    </>
  );
}
