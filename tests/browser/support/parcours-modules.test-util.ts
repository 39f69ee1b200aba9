// Walks the built interface as a user would, for the layout, contrast and keyboard tests and the
// screenshot script: a fresh owner with the sample records, in either theme, at a given width,
// then one module's list, new form, edit form or record sheet.
import type { Browser, BrowserContext, Page } from 'playwright-core';
import { CATALOGUE } from '../../../ui/records/catalogue';
import { initialiser } from './application.test-util';

export type Theme = 'clair' | 'sombre';
export type Vue = 'liste' | 'nouveau' | 'modification' | 'fiche';

export const LARGEURS = [390, 800, 1280] as const;
export const THEMES: readonly Theme[] = ['clair', 'sombre'];
export const VUES: readonly Vue[] = ['liste', 'nouveau', 'modification', 'fiche'];
export const MODULES = CATALOGUE.map((m) => m.id);

/** The machine is shared: give slow renders time before a wait gives up. */
export const ATTENTE = { timeout: 20_000 };

export interface Session {
  contexte: BrowserContext;
  page: Page;
  erreurs: string[];
}

/** A new page at this width, owner created, samples of the five modules loaded. */
export async function ouvrirApplication(navigateur: Browser, url: string, largeur: number, theme: Theme = 'clair', hauteur = 860): Promise<Session> {
  const contexte = await navigateur.newContext({
    viewport: { width: largeur, height: hauteur },
    locale: 'fr-FR',
    timezoneId: 'Africa/Brazzaville',
    hasTouch: largeur < 640,
    isMobile: false,
  });
  await contexte.addInitScript((t) => {
    if (!localStorage.getItem('quorix-theme')) localStorage.setItem('quorix-theme', t);
  }, theme);
  const page = await contexte.newPage();
  const erreurs: string[] = [];
  page.on('pageerror', (e) => erreurs.push(e.message));
  await page.goto(url);
  await initialiser(page);
  const charger = page.getByTestId('charger-exemples-accueil');
  await charger.click();
  await charger.waitFor({ state: 'detached', ...ATTENTE });
  return { contexte, page, erreurs };
}

/** Back to the dashboard (a reload keeps the session and starts there), then into the module. */
export async function ouvrirModule(page: Page, moduleId: string): Promise<void> {
  await page.reload();
  await page.getByTestId('acces-' + moduleId).click(ATTENTE);
  await page.getByTestId('liste-' + moduleId).waitFor(ATTENTE);
}

const estTelephone = (page: Page) => (page.viewportSize()?.width ?? 1024) < 640;

/** Opens one view of the module from its list (the first row for the edit form and the sheet). */
export async function ouvrirVue(page: Page, moduleId: string, vue: Vue): Promise<void> {
  await ouvrirModule(page, moduleId);
  const liste = page.getByTestId('liste-' + moduleId);
  switch (vue) {
    case 'liste':
      return;
    case 'nouveau':
      await page.getByTestId('ajouter-' + moduleId).click();
      await page.getByTestId('bouton-enregistrer').waitFor(ATTENTE);
      return;
    case 'modification':
      if (estTelephone(page)) {
        await liste.getByTestId('btn-actions-ligne-' + moduleId).first().click();
        await page.getByRole('button', { name: "Modifier l'enregistrement" }).click();
      } else {
        await liste.getByTestId('modifier-ligne-' + moduleId).first().click();
      }
      await page.getByTestId('bouton-enregistrer').waitFor(ATTENTE);
      return;
    case 'fiche':
      if (estTelephone(page)) {
        await liste.getByTestId('btn-actions-ligne-' + moduleId).first().click();
        await page.getByRole('button', { name: 'Ouvrir la fiche détaillée' }).click();
      } else {
        await liste.getByRole('button', { name: 'Ouvrir' }).first().click();
      }
      await page.getByTestId('fiche-' + moduleId).waitFor(ATTENTE);
      return;
  }
}
