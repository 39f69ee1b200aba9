// Renders the SVG logo to the PNG copies (all three share one 512 px image) with Debian's Chromium. Run once; the PNGs are committed.
import { readFileSync, writeFileSync, mkdirSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

const racine = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
const svg = readFileSync(join(racine, 'ui', 'public', 'favicon.svg'), 'utf8');
const navigateur = await chromium.launch({
  executablePath: '/usr/bin/chromium',
  args: ['--headless', '--no-sandbox', '--disable-gpu', '--disable-background-networking'],
});
const page = await navigateur.newPage({ viewport: { width: 512, height: 512 } });
await page.setContent(`<html><body style="margin:0;background:transparent">${svg}</body></html>`);
const png512 = await page.locator('svg').screenshot({ omitBackground: true });


await navigateur.close();
mkdirSync(join(racine, 'ui', 'public', 'medias', 'logos'), { recursive: true });
writeFileSync(join(racine, 'ui', 'public', 'icon-512.png'), png512);
writeFileSync(join(racine, 'ui', 'public', 'medias', 'logos', 'logo-reclamia-512.png'), png512);
writeFileSync(join(racine, 'ui', 'public', 'icon-256.png'), png512);
console.log('logos PNG écrits');
