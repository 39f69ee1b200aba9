// Screenshots of every module's list, new form, edit form, record sheet and A4 viewer, and of the
// settings (with a message), the backup dialog, the team screen and an incomplete evaluation, at
// 390, 800 and 1280 px in both themes, from the built interface, so that a change of layout can be
// compared by eye. Prints where the files went and, per shot, the page's horizontal overflow in px.
// Usage: node bench/lancer.mjs bench/largeurs/captures.ts [output folder] [module ids or screen names...]
import { mkdir } from 'node:fs/promises';
import { join, resolve } from 'node:path';
import type { Page } from 'playwright-core';
import { avecBanc } from '../banc';
import { LARGEURS, MODULES, THEMES, VUES, ouvrirApplication, ouvrirVue } from '../../tests/browser/support/parcours-modules.test-util';

/** Opens a screen from the dashboard: the sidebar on a desktop, the menu drawer below. */
async function ouvrirEcran(page: Page, ecran: 'parametres' | 'equipe' | 'formation'): Promise<void> {
  await page.reload();
  await page.getByTestId('accueil').waitFor();
  const large = (page.viewportSize()?.width ?? 1280) >= 1024;
  if (ecran === 'parametres' && large) await page.getByTestId('bouton-parametres').click();
  else if (large) await page.getByTestId('nav-' + ecran).click();
  else {
    await page.getByTestId('bouton-menu-mobile').click();
    const libelle = { parametres: 'Paramètres', equipe: 'Équipe & Wi-Fi', formation: 'Formation' }[ecran];
    await page.getByTestId('drawer-modules').getByRole('button', { name: libelle, exact: true }).click();
  }
  await page.getByTestId('ecran-' + ecran).waitFor();
}

/** The screens beyond the modules' views, each brought to the state worth looking at. */
const ECRANS: Record<string, (page: Page) => Promise<void>> = {
  // A message from the bottom card, where the eye is.
  parametres: async (page) => {
    await ouvrirEcran(page, 'parametres');
    await page.getByTestId('btn-generer-exemples').click();
    await page.getByTestId('message-parametres').waitFor();
  },
  sauvegarde: async (page) => {
    await ouvrirEcran(page, 'parametres');
    await page.getByTestId('btn-exporter-sauvegarde').click();
    await page.getByTestId('input-phrase-sauvegarde').fill('phrase du soir');
    await page.getByTestId('input-confirmation-sauvegarde').fill('phrase du sior');
    await page.getByTestId('confirmer-sauvegarde').click();
    await page.getByTestId('erreur-sauvegarde').waitFor();
  },
  equipe: async (page) => {
    await ouvrirEcran(page, 'equipe');
    await page.getByTestId('collab-role').selectOption('operateur');
  },
  // Questions 3 and 5 left blank.
  evaluation: async (page) => {
    await ouvrirEcran(page, 'formation');
    await page.getByTestId('evaluer-module1').click();
    const quiz = page.getByTestId('quiz-formation');
    for (const i of [0, 1, 3]) await quiz.locator('fieldset').nth(i).getByRole('radio').first().check();
    await page.getByTestId('soumettre-quiz-formation').click();
    await quiz.getByTestId('message-formation').waitFor();
  },
};

export default async function captures(args: string[]): Promise<void> {
  const dossier = resolve(args[0] ?? 'build/captures');
  const choisis = args.slice(1);
  const modules = choisis.length > 0 ? MODULES.filter((m) => choisis.includes(m)) : MODULES;
  const ecrans = Object.keys(ECRANS).filter((e) => choisis.length === 0 || choisis.includes(e));
  await mkdir(dossier, { recursive: true });
  await avecBanc({}, async ({ url, navigateur }) => {
    for (const theme of THEMES) {
      for (const largeur of LARGEURS) {
        const session = await ouvrirApplication(navigateur, url, largeur, theme);
        const prendre = async (nom: string, pleinePage: boolean) => {
          const debord = await session.page.evaluate(() => document.documentElement.scrollWidth - document.documentElement.clientWidth);
          const fichier = join(dossier, `${nom}-${largeur}-${theme}.png`);
          await session.page.screenshot({ path: fichier, fullPage: pleinePage });
          console.log(`${nom.padEnd(22)} ${String(largeur).padStart(4)} px ${theme.padEnd(6)} débordement ${debord} px`);
        };
        for (const moduleId of modules) {
          for (const vue of VUES) {
            await ouvrirVue(session.page, moduleId, vue);
            await prendre(`${moduleId}-${vue}`, true);
          }
          // The A4 viewer over the record sheet: the window as the user sees it.
          await ouvrirVue(session.page, moduleId, 'fiche');
          await session.page.getByTestId('fiche-' + moduleId).getByRole('button', { name: largeur < 640 ? 'PDF interne' : 'Aperçu' }).click();
          await session.page.getByTestId('apercu-feuille-a4').waitFor();
          await prendre(`${moduleId}-apercu`, false);
        }
        for (const ecran of ecrans) {
          await ECRANS[ecran]!(session.page);
          // A dialog or a message at the bottom is seen in the window; a whole screen in full.
          await prendre(ecran, ecran !== 'sauvegarde' && ecran !== 'evaluation');
        }
        await session.contexte.close();
      }
    }
    console.log(`captures dans ${dossier}`);
  });
}
