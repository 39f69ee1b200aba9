// Screenshots of every module's list, new form, edit form and record sheet at 390, 800 and
// 1280 px in both themes, from the built interface, so that a change of layout can be compared by
// eye. Prints where the files went and, per shot, the page's horizontal overflow in px.
// Usage: node bench/lancer.mjs bench/largeurs/captures.ts [output folder] [module ids...]
import { mkdir } from 'node:fs/promises';
import { join, resolve } from 'node:path';
import { lancerChromium } from '../../tests/browser/support/chromium.test-util';
import { servirDossier } from '../../tests/browser/support/serveur-statique.test-util';
import { LARGEURS, MODULES, THEMES, VUES, ouvrirApplication, ouvrirVue } from '../../tests/browser/support/parcours-modules.test-util';

export default async function captures(args: string[]): Promise<void> {
  const dossier = resolve(args[0] ?? 'build/captures');
  const modules = args.length > 1 ? args.slice(1) : MODULES;
  await mkdir(dossier, { recursive: true });
  const serveur = await servirDossier();
  const navigateur = await lancerChromium();
  try {
    for (const theme of THEMES) {
      for (const largeur of LARGEURS) {
        const session = await ouvrirApplication(navigateur, serveur.url, largeur, theme);
        for (const moduleId of modules) {
          for (const vue of VUES) {
            await ouvrirVue(session.page, moduleId, vue);
            const debord = await session.page.evaluate(
              () => document.documentElement.scrollWidth - document.documentElement.clientWidth,
            );
            const fichier = join(dossier, `${moduleId}-${vue}-${largeur}-${theme}.png`);
            await session.page.screenshot({ path: fichier, fullPage: true });
            console.log(`${moduleId} ${vue.padEnd(12)} ${String(largeur).padStart(4)} px ${theme.padEnd(6)} débordement ${debord} px`);
          }
        }
        await session.contexte.close();
      }
    }
    console.log(`captures dans ${dossier}`);
  } finally {
    await navigateur.close();
    await serveur.fermer();
  }
}
