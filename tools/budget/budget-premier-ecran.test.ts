import { randomBytes } from 'node:crypto';
import { mkdtemp, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { build } from 'vite';
import { afterEach, describe, expect, it } from 'vitest';
import { budgetPremierEcran, fichiersDeLaPage, fichiersPremierEcran, type FichierSortie } from './budget-premier-ecran';

describe('fichiersDeLaPage', () => {
  it.each([
    ['the entry script and its stylesheet', '<script type="module" crossorigin src="./assets/index-a.js"></script><link rel="stylesheet" href="./assets/index-b.css">', ['assets/index-a.js', 'assets/index-b.css']],
    ['a preloaded chunk, attributes in any order and quotes', `<link href='assets/runtime.js' rel="modulepreload">`, ['assets/runtime.js']],
    ['not the icon, nor a remote or absolute address', '<link rel="icon" href="./favicon.svg"><script src="https://cdn.example/x.js"></script><script src="//cdn/y.js"></script>', []],
    ['an inline script names nothing', '<script>window.x = 1</script>', []],
  ])('%s', (_cas, html, attendus) => {
    expect(fichiersDeLaPage(html)).toEqual(attendus);
  });
});

describe('fichiersPremierEcran', () => {
  const sorties = new Map<string, FichierSortie>([
    ['entree.js', { contenu: '', imports: ['commun.js'], styles: ['entree.css'] }],
    ['commun.js', { contenu: '', imports: ['entree.js', 'runtime.js'], styles: ['commun.css'] }],
    ['runtime.js', { contenu: '' }],
    // Reached by a dynamic import only: not in any `imports` list.
    ['ecran-lourd.js', { contenu: '', imports: ['commun.js'], styles: ['lourd.css'] }],
  ]);

  it('follows static imports (once each, through cycles) and their stylesheets, not dynamic imports', () => {
    const html = '<script type="module" src="./entree.js"></script><link rel="stylesheet" href="./entree.css">';
    expect(fichiersPremierEcran(html, sorties).sort()).toEqual(['commun.css', 'commun.js', 'entree.css', 'entree.js', 'runtime.js']);
  });

  it('keeps a file the page names but the build lacks, so the check can report it', () => {
    expect(fichiersPremierEcran('<script src="./disparu.js"></script>', sorties)).toEqual(['disparu.js']);
  });
});

describe('the budget check in a real build', () => {
  let dossier = '';
  afterEach(async () => {
    if (dossier) await rm(dossier, { recursive: true, force: true });
  });

  /** A page whose entry shows a little and has a heavy view (incompressible text) imported as `import`. */
  async function construire(importLourd: string, budget: number): Promise<void> {
    dossier = await mkdtemp(join(tmpdir(), 'quorix-budget-'));
    await writeFile(join(dossier, 'index.html'), '<!doctype html><html><head><script type="module" src="./main.js"></script></head><body></body></html>');
    await writeFile(join(dossier, 'petit.css'), 'body { color: #123456; }');
    await writeFile(join(dossier, 'main.js'), `import './petit.css';\n${importLourd}\ndocument.body.textContent = 'premier écran';\nsuite().then((t) => console.log(t.length));`);
    await writeFile(join(dossier, 'lourd.js'), `export const texte = '${randomBytes(12_000).toString('hex')}';`);
    await build({
      configFile: false,
      root: dossier,
      logLevel: 'silent',
      plugins: [budgetPremierEcran({ budget })],
      build: { outDir: join(dossier, 'dist'), emptyOutDir: true, minify: false },
    });
  }

  it('passes while the heavy view is a lazy chunk', async () => {
    await expect(construire(`const suite = () => import('./lourd.js').then((m) => m.texte);`, 6 * 1024)).resolves.toBeUndefined();
  });

  it('fails the build once the heavy view is imported statically, naming the budget', async () => {
    await expect(construire(`import { texte } from './lourd.js';\nconst suite = async () => texte;`, 6 * 1024)).rejects.toThrow(
      /First screen: \d+\.\d KB Brotli of script and style \(budget 6\.0 KB\)[\s\S]*over its budget/,
    );
  });
});
