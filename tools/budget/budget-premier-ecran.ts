// Build-time budget of the first screen: the script and style that the page loads before it can
// show anything (the entry script, every chunk it imports statically, and their stylesheets),
// compressed with Brotli as the program stores them. The build fails above the budget, so a
// feature that lands in the first screen's code is noticed when it lands, not months later.
import { brotliCompressSync, constants } from 'node:zlib';
import type { Plugin } from 'vite';

/** 60 KB (of 1024 bytes, as the start-up benchmark prints them) of Brotli, script and style together. */
export const BUDGET_PREMIER_ECRAN = 60 * 1024;

/** What the bundler tells about one output file, reduced to what the budget needs. */
export interface FichierSortie {
  /** Source (script or stylesheet text). */
  contenu: string | Uint8Array;
  /** Chunks this one imports statically (loaded before it runs). */
  imports?: readonly string[];
  /** Stylesheets the bundler attached to this chunk. */
  styles?: readonly string[];
}

/** Script and stylesheet files named by the page itself (relative to the output folder). */
export function fichiersDeLaPage(html: string): string[] {
  const fichiers: string[] = [];
  const balises = html.match(/<(script|link)\b[^>]*>/gi) ?? [];
  for (const balise of balises) {
    const attribut = (nom: string) => new RegExp(`\\b${nom}\\s*=\\s*["']([^"']*)["']`, 'i').exec(balise)?.[1];
    const estScript = /^<script/i.test(balise);
    const rel = attribut('rel')?.toLowerCase() ?? '';
    const adresse = estScript ? attribut('src') : rel === 'stylesheet' || rel === 'modulepreload' ? attribut('href') : undefined;
    // Only the build's own files: an absolute or remote address is not part of the bundle.
    if (adresse && !/^[a-z]+:|^\/\//i.test(adresse)) fichiers.push(adresse.replace(/^\.?\//, ''));
  }
  return fichiers;
}

/**
 * Every file the first screen needs, in the order found: the page's scripts and stylesheets,
 * then, through static imports, the chunks each script waits for and their stylesheets. Dynamic
 * imports are left out: they load after the first screen.
 */
export function fichiersPremierEcran(html: string, sorties: ReadonlyMap<string, FichierSortie>): string[] {
  const vus = new Set<string>();
  const visiter = (nom: string) => {
    if (vus.has(nom)) return;
    vus.add(nom);
    const sortie = sorties.get(nom);
    for (const style of sortie?.styles ?? []) visiter(style);
    for (const importe of sortie?.imports ?? []) visiter(importe);
  };
  fichiersDeLaPage(html).forEach(visiter);
  return [...vus];
}

export const tailleBrotli = (contenu: string | Uint8Array): number =>
  brotliCompressSync(typeof contenu === 'string' ? Buffer.from(contenu) : contenu, {
    params: { [constants.BROTLI_PARAM_QUALITY]: constants.BROTLI_MAX_QUALITY },
  }).length;

export interface BilanPremierEcran {
  total: number;
  fichiers: { nom: string; brotli: number }[];
  /** Files the page names that the build did not produce (a broken page). */
  manquants: string[];
}

export function bilanPremierEcran(html: string, sorties: ReadonlyMap<string, FichierSortie>): BilanPremierEcran {
  const fichiers: BilanPremierEcran['fichiers'] = [];
  const manquants: string[] = [];
  for (const nom of fichiersPremierEcran(html, sorties)) {
    const sortie = sorties.get(nom);
    if (!sortie) manquants.push(nom);
    else fichiers.push({ nom, brotli: tailleBrotli(sortie.contenu) });
  }
  return { total: fichiers.reduce((s, f) => s + f.brotli, 0), fichiers, manquants };
}

const ko = (octets: number) => `${(octets / 1024).toFixed(1)} KB`;

export function texteBilan(bilan: BilanPremierEcran, budget: number): string {
  const detail = bilan.fichiers.map((f) => `  ${f.nom} ${ko(f.brotli)}`).join('\n');
  return `First screen: ${ko(bilan.total)} Brotli of script and style (budget ${ko(budget)})\n${detail}`;
}

/** The Vite plugin: checks the page of the build once every file is written. */
export function budgetPremierEcran(options: { budget?: number; page?: string } = {}): Plugin {
  const budget = options.budget ?? BUDGET_PREMIER_ECRAN;
  const page = options.page ?? 'index.html';
  return {
    name: 'quorix-budget-premier-ecran',
    apply: 'build',
    writeBundle(_sortie, bundle) {
      const html = bundle[page];
      if (!html || html.type !== 'asset') return;
      const sorties = new Map<string, FichierSortie>();
      for (const [nom, f] of Object.entries(bundle)) {
        if (f.type === 'chunk') {
          sorties.set(nom, { contenu: f.code, imports: f.imports, styles: [...(f.viteMetadata?.importedCss ?? [])] });
        } else {
          sorties.set(nom, { contenu: f.source });
        }
      }
      const source = typeof html.source === 'string' ? html.source : Buffer.from(html.source).toString('utf8');
      const bilan = bilanPremierEcran(source, sorties);
      const texte = texteBilan(bilan, budget);
      if (bilan.manquants.length > 0) this.error(`${texte}\nThe page names files the build did not produce: ${bilan.manquants.join(', ')}`);
      if (bilan.total > budget) {
        this.error(`${texte}\nThe first screen is over its budget: load what it does not show after it is painted.`);
      }
      this.info(texte.split('\n')[0]!);
    },
  };
}
