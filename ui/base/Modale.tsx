// The one modal frame every dialog is drawn in: a backdrop and a box that takes focus when it
// opens, keeps Tab inside, closes on Escape, and gives focus back to its opener when it closes.
// Each family of dialogs keeps its own look through the two class names.
import type { ComponentChildren, HTMLAttributes, Ref, TargetedKeyboardEvent } from 'preact';
import { useEffect, useRef } from 'preact/hooks';
import { entrerFocus, useFocusCouche } from './focus-couche';

export interface ProprietesModale extends Omit<HTMLAttributes<HTMLDivElement>, 'class' | 'className' | 'role' | 'ref' | 'children'> {
  etiquette: string;
  testId: string;
  /** Classes added to the box's own. */
  classe?: string;
  /** The box's class; the workspace's dialogs by default. */
  classeBoite?: string;
  /** The backdrop's class; the workspace's dialogs by default. */
  classeFond?: string;
  /** The dialog's way out: Escape calls it (a press on the backdrop too with `fermerSurFond`). */
  onFermer?: () => void;
  fermerSurFond?: boolean;
  /** Work under way: Escape closes nothing, here or behind, until it ends. */
  occupe?: boolean;
  /** Focus enters again when this changes (a dialog moving on to the next item of a queue). */
  cleFocus?: string;
  /** Focus goes to the box itself (a viewer that is read before it is used). */
  focusSurBoite?: boolean;
  refBoite?: Ref<HTMLDivElement>;
  children: ComponentChildren;
}

const CLASSE_FOND = 'quorix-espace-fond';
const CLASSE_BOITE = 'quorix-espace-modale';

/** The look of the frame's own dialogs (backup, conflicts, leaving a form), drawn above any screen. */
export const HABILLAGE_CADRE = { classeFond: 'quorix-fond-modal', classeBoite: 'quorix-modal' } as const;

export function Modale(p: ProprietesModale) {
  const {
    etiquette,
    testId,
    classe,
    classeBoite = CLASSE_BOITE,
    classeFond = CLASSE_FOND,
    onFermer,
    fermerSurFond,
    occupe,
    cleFocus,
    focusSurBoite,
    refBoite,
    children,
    ...attributs
  } = p;
  const boite = useRef<HTMLDivElement | null>(null);
  useFocusCouche(boite, { modale: true, surBoite: focusSurBoite });

  // A later item gets focus as the first one did (the mount itself is the hook's).
  const cleVue = useRef(cleFocus);
  useEffect(() => {
    if (cleVue.current === cleFocus) return;
    cleVue.current = cleFocus;
    if (boite.current) entrerFocus(boite.current, { surBoite: focusSurBoite });
  }, [cleFocus]);

  // While busy, an Escape pressed anywhere (focus may have left with a disabled button) is
  // swallowed, so the back rule does not close this dialog or one behind it.
  useEffect(() => {
    if (!occupe) return;
    const avaler = (e: KeyboardEvent) => {
      if (e.key === 'Escape') e.preventDefault();
    };
    document.addEventListener('keydown', avaler);
    return () => document.removeEventListener('keydown', avaler);
  }, [occupe]);

  const surTouche = (e: TargetedKeyboardEvent<HTMLDivElement>) => {
    attributs.onKeyDown?.(e);
    // Inner layers (calendar, help bubble) take their Escape first and mark it handled.
    if (e.key !== 'Escape' || e.defaultPrevented || !onFermer) return;
    e.preventDefault();
    if (!occupe) onFermer();
  };

  return (
    <div
      class={classeFond}
      onClick={(e) => {
        if (fermerSurFond && e.target === e.currentTarget && !occupe) onFermer?.();
      }}
    >
      <div
        {...attributs}
        ref={(el) => {
          boite.current = el;
          if (typeof refBoite === 'function') refBoite(el);
          else if (refBoite) refBoite.current = el;
        }}
        class={classeBoite + (classe ? ' ' + classe : '')}
        role="dialog"
        aria-modal="true"
        aria-label={etiquette}
        data-testid={testId}
        onKeyDown={surTouche}
      >
        {children}
      </div>
    </div>
  );
}
