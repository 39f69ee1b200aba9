// One item of a drawer or of the sidebar: a button with its pictogram, marked when it is the
// current screen or module; and the screen items of a menu, drawn from the one list of menus.
import type { ComponentChildren } from 'preact';
import { ecranPermis, ouvrirEcran } from '../controleur';
import { ecranCourant } from '../etat';
import { Icone } from '../../base/icone';
import type { IdEcran } from '../registre';
import { elementsMenu, type Menu } from './menus';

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

/** The screen items of `menu` the role may open: only `ecrans` when given, without `sauf`. */
export function ElementsEcrans({ menu, ecrans, sauf = [] }: { menu: Menu; ecrans?: readonly IdEcran[]; sauf?: readonly IdEcran[] }) {
  const elements = elementsMenu(menu, ecranPermis).filter((e) => (!ecrans || ecrans.includes(e.ecran)) && !sauf.includes(e.ecran));
  return (
    <>
      {elements.map((e) => (
        <ElementMenu
          key={e.ecran}
          icone={e.icone}
          testid={e.testid}
          actif={ecranCourant.value === e.ecran}
          onClick={() => ouvrirEcran(e.ecran, e.racine)}
        >
          {e.libelle}
        </ElementMenu>
      ))}
    </>
  );
}
