// Settings image import in headless Chromium on the built interface: a 12-megapixel photo
// (4000 × 3000 JPEG drawn by the page) chosen as the logo, timed in the page from the file
// input's change to the loaded preview (median of 3), whether the busy state showed, the stored
// size after re-encoding, and the identity's JSON size once logo, signature and stamp all hold
// such a photo (what every LAN snapshot and backup carries for the identity). Never fails.
// Usage: node bench/lancer.mjs bench/parametres/visuels.ts  (after a build into build/dist)
import type { Page } from 'playwright-core';
import { initialiser, lireStore } from '../../tests/browser/support/application.test-util';
import { avecBanc, mediane } from '../banc';

const ESSAIS = 3;
const ko = (n: number) => `${(n / 1024).toFixed(0)} Ko`;

async function photo(page: Page): Promise<Buffer> {
  const base64 = await page.evaluate(() => {
    const c = document.createElement('canvas');
    c.width = 4000;
    c.height = 3000;
    const ctx = c.getContext('2d')!;
    const g = ctx.createLinearGradient(0, 0, 4000, 3000);
    g.addColorStop(0, '#8a5a2b');
    g.addColorStop(0.5, '#3e7cb1');
    g.addColorStop(1, '#e2c044');
    ctx.fillStyle = g;
    ctx.fillRect(0, 0, 4000, 3000);
    // Grain, so the JPEG weighs like a camera photo rather than a flat drawing.
    const img = ctx.getImageData(0, 0, 4000, 3000);
    const d = img.data;
    for (let i = 0; i < d.length; i += 4) {
      const n = (Math.random() - 0.5) * 60;
      d[i] = d[i]! + n;
      d[i + 1] = d[i + 1]! + n;
      d[i + 2] = d[i + 2]! + n;
    }
    ctx.putImageData(img, 0, 0);
    return c.toDataURL('image/jpeg', 0.92).split(',')[1]!;
  });
  return Buffer.from(base64, 'base64');
}

async function importer(page: Page, cle: string, octets: Buffer): Promise<{ ms: number; occupe: boolean }> {
  await page.evaluate((alt) => {
    const w = window as unknown as { t0?: number; t1?: number; occupe?: boolean };
    w.t0 = w.t1 = undefined;
    w.occupe = false;
    // A preview already shown counts only once its image has changed.
    const avant = document.querySelector<HTMLImageElement>(`img[alt="${alt}"]`)?.src;
    document.addEventListener('change', () => (w.t0 = performance.now()), { capture: true, once: true });
    const obs = new MutationObserver(() => {
      if (document.body.innerText.includes('Import en cours…')) w.occupe = true;
      const img = document.querySelector<HTMLImageElement>(`img[alt="${alt}"]`);
      if (img && img.src !== avant && w.t1 === undefined) {
        const fin = () => {
          w.t1 ??= performance.now();
          obs.disconnect();
        };
        if (img.complete && img.naturalWidth > 0) fin();
        else img.addEventListener('load', fin, { once: true });
      }
    });
    obs.observe(document.body, { subtree: true, childList: true, characterData: true, attributes: true, attributeFilter: ['src'] });
  }, cle === 'logo' ? 'Aperçu logo' : cle === 'signature' ? 'Aperçu signature' : 'Aperçu cachet');
  await page.getByTestId(`import-${cle}`).setInputFiles({ name: `${cle}.jpg`, mimeType: 'image/jpeg', buffer: octets });
  try {
    await page.waitForFunction(() => (window as unknown as { t1?: number }).t1 !== undefined, undefined, { timeout: 120_000 });
  } catch (e) {
    console.log('message :', await page.getByTestId('message-parametres').innerText().catch(() => '(aucun)'));
    console.log(await page.evaluate(() => JSON.stringify({ t0: (window as unknown as { t0?: number }).t0 })));
    throw e;
  }
  return page.evaluate(() => {
    const w = window as unknown as { t0: number; t1: number; occupe: boolean };
    return { ms: w.t1 - w.t0, occupe: w.occupe };
  });
}

export default function main(): Promise<void> {
  return avecBanc({}, async ({ url, navigateur }) => {
    const page = await navigateur.newPage({ viewport: { width: 1280, height: 900 } });
    await page.goto(url);
    await initialiser(page);
    await page.getByTestId('bouton-parametres').click();
    await page.getByTestId('ecran-parametres').waitFor();
    // One photo per import: the same photo again would give the same preview, which never changes.
    const photos: Buffer[] = [];
    for (let i = 0; i < ESSAIS; i++) photos.push(await photo(page));
    const octets = photos[0]!;
    console.log(`photo source : 4000 × 3000 JPEG, ${photos.map((p) => ko(p.length)).join(', ')}`);
    const temps: number[] = [];
    let occupe = false;
    for (const p of photos) {
      const r = await importer(page, 'logo', p);
      temps.push(r.ms);
      occupe ||= r.occupe;
    }
    await importer(page, 'signature', octets);
    await importer(page, 'cachet', octets);
    const structure = (await lireStore<{ cle: string; valeur: Record<string, string> }>(page, 'parametres')).find((e) => e.cle === 'structure')!.valeur;
    console.log(`import → aperçu (médiane de ${ESSAIS}) : ${mediane(temps).toFixed(0)} ms [${temps.map((t) => t.toFixed(0)).join(', ')}] ; état occupé affiché : ${occupe ? 'oui' : 'non'}`);
    console.log(`valeur stockée du logo : ${ko(structure.logoDataUrl!.length)} (${structure.logoDataUrl!.slice(5, 15)})`);
    console.log(`identité avec logo, signature et cachet (JSON, telle que publiée) : ${ko(JSON.stringify(structure).length)}`);
  });
}
