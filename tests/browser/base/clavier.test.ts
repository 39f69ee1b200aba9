// The keyboard in the built interface: every layer (dialogs, drawers, phone menus, calendar, help
// bubble) takes focus when it opens, closes on Escape without leaving the view, and gives focus
// back to what opened it; opening a sheet or a form puts focus on its heading; the "?" marks open
// on Enter and Space.
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { Locator, Page } from 'playwright-core';
import { utiliserBanc } from '../support/banc.test-util';
import { ATTENTE, ouvrirApplication, ouvrirModule, ouvrirVue, type Session } from '../support/parcours-modules.test-util';

const banc = utiliserBanc();

/** Where focus is: the test id, else the accessible name or text of the focused element. */
const focus = (page: Page) =>
  page.evaluate(() => {
    const a = document.activeElement;
    return a?.getAttribute('data-testid') ?? a?.getAttribute('aria-label') ?? a?.textContent?.trim() ?? '';
  });
const focusDans = (couche: Locator) => couche.evaluate((c) => c.contains(document.activeElement));

interface Couche {
  nom: string;
  largeur: 390 | 1280;
  /** Brings the page to where the layer can be opened; returns the opener. */
  preparer(page: Page): Promise<Locator>;
  couche(page: Page): Locator;
  /** What must still be shown after Escape (Escape never navigates). */
  reste(page: Page): Locator;
  /** A disclosure (the help bubble) shows text only: focus stays on its button. */
  sansFocus?: true;
}

const M = 'module1';

async function formulaireModifie(page: Page): Promise<void> {
  await ouvrirVue(page, M, 'nouveau');
  await page.getByTestId('champ-nom_client').fill('Pharmacie du Centre');
}

const COUCHES: Couche[] = [
  {
    nom: 'the delete dialog',
    largeur: 1280,
    preparer: async (page) => {
      await ouvrirVue(page, M, 'fiche');
      return page.getByTestId('supprimer-fiche-' + M);
    },
    couche: (page) => page.getByTestId('modal-confirmation-suppression'),
    reste: (page) => page.getByTestId('fiche-' + M),
  },
  {
    nom: "the form's unsaved-changes dialog",
    largeur: 1280,
    preparer: async (page) => {
      await formulaireModifie(page);
      return page.getByTestId('btn-retour-vue-module');
    },
    couche: (page) => page.getByTestId('modal-protection-saisie'),
    reste: (page) => page.getByTestId('bouton-enregistrer'),
  },
  {
    nom: "the frame's unsaved-changes dialog",
    largeur: 1280,
    preparer: async (page) => {
      await formulaireModifie(page);
      return page.getByTestId('nav-module2');
    },
    couche: (page) => page.getByTestId('modal-protection-nav'),
    reste: (page) => page.getByTestId('bouton-enregistrer'),
  },
  {
    nom: 'the calendar',
    largeur: 1280,
    preparer: async (page) => {
      await ouvrirVue(page, M, 'modification');
      return page.getByTestId('calendrier-date_commande');
    },
    couche: (page) => page.getByTestId('calendrier-popover-date_commande'),
    reste: (page) => page.getByTestId('bouton-enregistrer'),
  },
  {
    nom: 'the help bubble',
    largeur: 1280,
    preparer: async (page) => {
      await ouvrirVue(page, M, 'nouveau');
      return page.getByRole('button', { name: 'Aide : Client / PME' });
    },
    couche: (page) => page.getByTestId('aide-nom_client'),
    reste: (page) => page.getByTestId('bouton-enregistrer'),
    sansFocus: true,
  },
  {
    nom: 'the tools drawer',
    largeur: 390,
    preparer: async (page) => {
      await ouvrirModule(page, M);
      return page.getByTestId('btn-outils-mobile');
    },
    couche: (page) => page.getByRole('group', { name: 'Outils' }),
    reste: (page) => page.getByTestId('liste-' + M),
  },
  {
    nom: 'the row menu',
    largeur: 390,
    preparer: async (page) => {
      await ouvrirModule(page, M);
      return page.getByTestId('btn-actions-ligne-' + M).first();
    },
    couche: (page) => page.getByTestId('menu-actions-ligne-' + M),
    reste: (page) => page.getByTestId('liste-' + M),
  },
  {
    nom: 'the main menu drawer',
    largeur: 390,
    preparer: async (page) => {
      await ouvrirModule(page, M);
      return page.getByTestId('bouton-menu-mobile');
    },
    couche: (page) => page.getByTestId('drawer-modules'),
    reste: (page) => page.getByTestId('liste-' + M),
  },
  {
    nom: 'the "Plus" drawer',
    largeur: 390,
    preparer: async (page) => {
      await ouvrirModule(page, M);
      return page.getByTestId('btn-nav-plus');
    },
    couche: (page) => page.getByTestId('drawer-plus'),
    reste: (page) => page.getByTestId('liste-' + M),
  },
];

describe.each([390, 1280] as const)('at %i px', (largeur) => {
  let s: Session;
  beforeAll(async () => {
    s = await ouvrirApplication(banc.navigateur, banc.url, largeur);
  });
  afterAll(async () => {
    await s?.contexte.close();
    expect(s?.erreurs ?? []).toEqual([]);
  });

  it.each(COUCHES.filter((c) => c.largeur === largeur).map((c) => [c.nom, c] as const))(
    '%s takes focus, closes on Escape and gives focus back to its opener',
    async (_nom, c) => {
      const ouvreur = await c.preparer(s.page);
      const idOuvreur = await ouvreur.evaluate((e) => e.getAttribute('data-testid') ?? e.getAttribute('aria-label') ?? e.textContent?.trim());
      await ouvreur.click();
      await c.couche(s.page).waitFor(ATTENTE);
      // Focus moves once the layer's effects have run, a frame after it shows: poll.
      if (c.sansFocus) await expect.poll(() => focus(s.page), ATTENTE).toBe(idOuvreur);
      else await expect.poll(() => focusDans(c.couche(s.page)), ATTENTE).toBe(true);
      await s.page.keyboard.press('Escape');
      await c.couche(s.page).waitFor({ state: 'detached', ...ATTENTE });
      await expect.poll(() => focus(s.page), ATTENTE).toBe(idOuvreur);
      expect(await c.reste(s.page).isVisible()).toBe(true);
    },
  );

  it('puts focus on the heading of a sheet and of a form, and Escape alone leaves neither', async () => {
    for (const vue of ['fiche', 'nouveau', 'modification'] as const) {
      await ouvrirVue(s.page, M, vue);
      // The heading takes focus in an effect after the view is painted.
      const titre = () => s.page.evaluate(() => (document.activeElement?.tagName === 'H2' ? document.activeElement.textContent : null));
      await expect.poll(titre, { ...ATTENTE, message: vue }).toMatch(vue === 'fiche' ? /^Fiche / : vue === 'nouveau' ? /^Enregistrer — / : /^Modifier — /);
      await s.page.keyboard.press('Escape');
      expect(await s.page.getByTestId('barre-contextuelle-module').isVisible(), vue).toBe(true);
    }
  });
});

describe('help marks', () => {
  let s: Session;
  beforeAll(async () => {
    s = await ouvrirApplication(banc.navigateur, banc.url, 800);
  });
  afterAll(async () => {
    await s?.contexte.close();
  });

  it('open and close their text with Enter, Space and a click', async () => {
    await ouvrirVue(s.page, M, 'nouveau');
    const marque = s.page.getByRole('button', { name: 'Aide : Prix unitaire (FCFA)' });
    const bulle = s.page.getByTestId('aide-prix_unitaire');
    await marque.focus();
    await s.page.keyboard.press('Enter');
    expect(await bulle.textContent()).toBe('Chiffres uniquement (espaces auto)');
    expect(await marque.getAttribute('aria-expanded')).toBe('true');
    await s.page.keyboard.press('Space');
    expect(await bulle.count()).toBe(0);
    await marque.click();
    expect(await bulle.isVisible()).toBe(true);
    // A press elsewhere closes it.
    await s.page.locator('.quorix-formulaire h2').click();
    expect(await bulle.count()).toBe(0);
  });
});
