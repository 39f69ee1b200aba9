// axe-core, colour contrast included, in both themes at phone and desktop widths: the list, the
// form showing its validation errors, the record sheet and each dialog of the workspace.
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import { utiliserBanc } from '../../support/banc.test-util';
import { verifierAccessibilite } from '../../support/application.test-util';
import { ATTENTE, THEMES, ouvrirApplication, ouvrirModule, ouvrirVue, type Session } from '../../support/parcours-modules.test-util';

const banc = utiliserBanc();
const M = 'module1';

/** Each place to check, reached from a fresh module screen. */
const ECRANS: [string, (page: Page, telephone: boolean) => Promise<void>][] = [
  ['the list', (page) => ouvrirModule(page, M)],
  [
    'the form with its validation errors',
    async (page) => {
      await ouvrirVue(page, M, 'nouveau');
      await page.getByTestId('champ-montant_verse').fill('-5000');
      await page.getByTestId('bouton-enregistrer').click();
      await page.getByTestId('erreur-nom_client').waitFor(ATTENTE);
    },
  ],
  ['the record sheet', (page) => ouvrirVue(page, M, 'fiche')],
  [
    'the delete dialog',
    async (page) => {
      await ouvrirVue(page, M, 'fiche');
      await page.getByTestId('supprimer-fiche-' + M).click();
      await page.getByTestId('modal-confirmation-suppression').waitFor(ATTENTE);
    },
  ],
  [
    'the unsaved-changes dialog',
    async (page) => {
      await ouvrirVue(page, M, 'nouveau');
      await page.getByTestId('champ-nom_client').fill('Pharmacie du Centre');
      await page.getByTestId('btn-retour-vue-module').click();
      await page.getByTestId('modal-protection-saisie').waitFor(ATTENTE);
    },
  ],
  [
    'the calendar and a help bubble',
    async (page) => {
      await ouvrirVue(page, M, 'nouveau');
      await page.getByRole('button', { name: 'Aide : Client / PME' }).click();
      await page.getByTestId('calendrier-date_commande').click();
      await page.getByTestId('calendrier-popover-date_commande').waitFor(ATTENTE);
    },
  ],
  [
    'the phone row menu or the tools',
    async (page, telephone) => {
      await ouvrirModule(page, M);
      if (telephone) {
        await page.getByTestId('btn-actions-ligne-' + M).first().click();
        await page.getByTestId('menu-actions-ligne-' + M).waitFor(ATTENTE);
      }
    },
  ],
];

describe.each(THEMES.flatMap((t) => [[t, 390] as const, [t, 1280] as const]))('theme %s at %i px', (theme, largeur) => {
  let s: Session;
  beforeAll(async () => {
    s = await ouvrirApplication(banc.navigateur, banc.url, largeur, theme);
  });
  afterAll(async () => {
    await s?.contexte.close();
  });

  it.each(ECRANS)('%s has no serious or critical violation', async (_nom, aller) => {
    await aller(s.page, largeur < 640);
    expect(await s.page.evaluate(() => document.documentElement.dataset.theme)).toBe(theme);
    await verifierAccessibilite(s.page);
  });
});
