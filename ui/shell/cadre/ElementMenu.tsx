// One item of a drawer or of the sidebar: a button with its pictogram, marked when it is the
// current screen or module.
import type { ComponentChildren } from 'preact';
import { Icone } from '../icone';

export interface ProprietesElementMenu {
  icone: string;
  actif?: boolean;
  danger?: boolean;
  titre?: string;
  testid?: string;
  onClick: () => void;
  children: ComponentChildren;
}

export function ElementMenu({ icone, actif, danger, titre, testid, onClick, children }: ProprietesElementMenu) {
  const classes = ['quorix-element-menu', actif ? 'quorix-actif' : '', danger ? 'quorix-danger' : ''].filter(Boolean).join(' ');
  return (
    <button type="button" class={classes} aria-current={actif ? 'page' : undefined} title={titre} data-testid={testid} onClick={onClick}>
      <Icone nom={icone} />
      <span class="quorix-element-menu-texte">{children}</span>
    </button>
  );
}
