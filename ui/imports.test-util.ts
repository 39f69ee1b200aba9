// Reading the interface's imports as text: the specifiers a file names, the file each one
// resolves to, and the graph of folders they draw with its loops. Used by the floor guard.
import { posix } from 'node:path';
import ts from 'typescript';

/** Files of the interface that hold no production code. */
export const FICHIER_DE_TEST = /\.(?:test|test-util)\.tsx?$/;

/** The module specifiers a file names: static imports, `export … from`, `import type` and `import()`. */
export function specificateurs(source: string): string[] {
  return ts.preProcessFile(source, true, true).importedFiles.map((f) => f.fileName);
}

/** The file a relative specifier names, as the bundler finds it (extension or folder index added). */
export function resoudre(importeur: string, specificateur: string, existe: (chemin: string) => boolean): string {
  const base = posix.normalize(posix.join(posix.dirname(importeur), specificateur.replace(/\?.*$/, '')));
  const candidats = [base, `${base}.ts`, `${base}.tsx`, `${base}/index.ts`, `${base}/index.tsx`];
  return candidats.find(existe) ?? base;
}

/**
 * The folders an import joins, seen from where their paths part: `ui/a/b/x.ts` importing
 * `ui/a/c/d/y.ts` joins `ui/a/b` to `ui/a/c`. A file importing from its own folder, from a folder
 * inside it, or from the files of a folder around it joins no two folders: a folder and what it
 * holds are one place.
 */
export function arcEntreDossiers(importeur: string, importe: string): [string, string] | null {
  const de = importeur.split('/');
  const vers = importe.split('/');
  let i = 0;
  while (i < de.length - 1 && i < vers.length - 1 && de[i] === vers[i]) i++;
  if (i >= de.length - 1 || i >= vers.length - 1) return null;
  return [de.slice(0, i + 1).join('/'), vers.slice(0, i + 1).join('/')];
}

/**
 * Every loop between folders of the given production files: each group of folders that reach
 * one another through imports (sorted), with one import for each arc inside it. Found as the
 * strongly connected components of the folder graph (Tarjan).
 */
export function boucles(fichiers: ReadonlyMap<string, string>, existe: (chemin: string) => boolean): { dossiers: string[]; imports: string[] }[] {
  const arcs = new Map<string, Map<string, string>>();
  for (const [importeur, source] of fichiers) {
    if (FICHIER_DE_TEST.test(importeur)) continue;
    for (const specificateur of specificateurs(source)) {
      if (!specificateur.startsWith('.')) continue;
      const importe = resoudre(importeur, specificateur, existe);
      const arc = arcEntreDossiers(importeur, importe);
      if (!arc) continue;
      const sortants = arcs.get(arc[0]) ?? new Map<string, string>();
      arcs.set(arc[0], sortants);
      if (!sortants.has(arc[1])) sortants.set(arc[1], `${importeur} -> ${importe}`);
    }
  }
  const rang = new Map<string, number>();
  const bas = new Map<string, number>();
  const pile: string[] = [];
  const empiles = new Set<string>();
  const trouvees: { dossiers: string[]; imports: string[] }[] = [];
  const visiter = (v: string): void => {
    rang.set(v, rang.size);
    bas.set(v, rang.get(v)!);
    pile.push(v);
    empiles.add(v);
    for (const w of arcs.get(v)?.keys() ?? []) {
      if (!rang.has(w)) {
        visiter(w);
        bas.set(v, Math.min(bas.get(v)!, bas.get(w)!));
      } else if (empiles.has(w)) bas.set(v, Math.min(bas.get(v)!, rang.get(w)!));
    }
    if (bas.get(v) !== rang.get(v)) return;
    const groupe: string[] = [];
    let w: string;
    do {
      w = pile.pop()!;
      empiles.delete(w);
      groupe.push(w);
    } while (w !== v);
    if (groupe.length < 2) return;
    const dossiers = groupe.sort();
    const imports = dossiers.flatMap((a) => [...(arcs.get(a) ?? [])].filter(([b]) => dossiers.includes(b)).map(([, exemple]) => exemple));
    trouvees.push({ dossiers, imports });
  };
  for (const v of arcs.keys()) if (!rang.has(v)) visiter(v);
  return trouvees;
}
