// Renders the issuer's logo, signature and stamp (tools/icons/editeur/*.svg) to the PNG files that
// certificates, diplomas and the about screen embed, at twice their drawn size, with Debian's
// Chromium. Run once; the PNGs are committed.
import { readFileSync, writeFileSync, mkdirSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

const racine = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
const sortie = join(racine, 'ui', 'documents', 'formation', 'medias');
mkdirSync(sortie, { recursive: true });
const navigateur = await chromium.launch({
  executablePath: '/usr/bin/chromium',
  args: ['--headless', '--no-sandbox', '--disable-gpu', '--disable-background-networking'],
});
for (const nom of ['logo', 'signature', 'cachet']) {
  const svg = readFileSync(join(racine, 'tools', 'icons', 'editeur', `${nom}.svg`), 'utf8');
  const largeur = Number(/width="(\d+)"/.exec(svg)[1]);
  const hauteur = Number(/height="(\d+)"/.exec(svg)[1]);
  const page = await navigateur.newPage({ viewport: { width: largeur, height: hauteur }, deviceScaleFactor: 2 });
  await page.setContent(`<html><body style="margin:0;background:transparent">${svg}</body></html>`);
  writeFileSync(join(sortie, `emetteur-${nom}.png`), await page.locator('svg').screenshot({ omitBackground: true }));
  await page.close();
}
await navigateur.close();
console.log('visuels de l’émetteur écrits dans', sortie);
