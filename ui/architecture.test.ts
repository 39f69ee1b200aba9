// The interface's floors, checked on every import: a file imports from its own subsystem or from
// a lower floor, never upward and never sideways into another subsystem of its floor. The shell
// only assembles, the database is reached through its public face, and no two folders import each
// other, even through others. Tests and test utilities may import anything.
import { existsSync, readdirSync, readFileSync } from 'node:fs';
import { posix } from 'node:path';
import { fileURLToPath } from 'node:url';
import { describe, expect, it } from 'vitest';
import { arcEntreDossiers, boucles, FICHIER_DE_TEST, resoudre, specificateurs } from './imports.test-util';

/** Floor of each subsystem folder of `ui/`; two subsystems on one floor may not import each other. */
const ETAGES: Readonly<Record<string, number>> = { base: 0, records: 1, accounts: 2, documents: 3, lan: 3, shell: 4 };

const SOURCE = /\.tsx?$/;

/**
 * Climbs tolerated for a while, each `importer -> imported` (paths from the repository root). Keep
 * it empty: a climb is mended by passing the higher piece in from the shell. An entry that no longer
 * occurs fails the check, so the list only shrinks.
 */
const MONTEES_TOLEREES: readonly string[] = [];

/** The subsystem folder of a path under `ui/`, or null for what lies elsewhere or at the root. */
function subsysteme(chemin: string): string | null {
  const parties = chemin.split('/');
  return parties[0] === 'ui' && parties.length > 2 ? parties[1]! : null;
}

/** Why an import breaks the floors, or null when it may stand. */
export function raisonMontee(importeur: string, importe: string): string | null {
  const de = subsysteme(importeur);
  const vers = subsysteme(importe);
  if (de === null || vers === null || de === vers) return null;
  const etageDe = ETAGES[de];
  const etageVers = ETAGES[vers];
  if (etageDe === undefined) return `ui/${de} is on no floor`;
  if (etageVers === undefined) return `ui/${vers} is on no floor`;
  if (etageVers > etageDe) return `${de} is below ${vers}`;
  if (etageVers === etageDe) return `${de} and ${vers} share a floor`;
  return null;
}

/**
 * Folders whose inside is private: a file outside them reaches them only through their
 * `index.ts`. The database keeps transactions and requests to itself, so every writer goes
 * through the named operations.
 */
const FACES_PRIVEES: readonly string[] = ['ui/records/db/'];

/** Why an import reaches inside a private folder, or null when it may stand. */
export function raisonInterne(importeur: string, importe: string): string | null {
  for (const dossier of FACES_PRIVEES) {
    if (!importe.startsWith(dossier) || importeur.startsWith(dossier)) continue;
    if (importe === `${dossier}index.ts`) return null;
    return `${dossier.slice(0, -1)} is reached through its index only`;
  }
  return null;
}

/**
 * Folders that never import each other: a collaborator device runs only its client, the main
 * device only its sharing, and what both need (the change of a record) lives below them.
 */
const SEPARES: readonly (readonly [string, string])[] = [['ui/lan/collaborateur/', 'ui/lan/maitre/']];

/** Why an import joins two folders kept apart, or null when it may stand. */
export function raisonSeparation(importeur: string, importe: string): string | null {
  for (const [a, b] of SEPARES) {
    if ((importeur.startsWith(a) && importe.startsWith(b)) || (importeur.startsWith(b) && importe.startsWith(a))) {
      return `${a.slice(0, -1)} and ${b.slice(0, -1)} are kept apart`;
    }
  }
  return null;
}

export interface Montee {
  importeur: string;
  importe: string;
  raison: string;
}

/** Every import of the given production files that breaks the floors. */
export function montees(fichiers: ReadonlyMap<string, string>, existe: (chemin: string) => boolean): Montee[] {
  const trouvees: Montee[] = [];
  for (const [importeur, source] of fichiers) {
    if (FICHIER_DE_TEST.test(importeur)) continue;
    for (const specificateur of specificateurs(source)) {
      if (!specificateur.startsWith('.')) continue;
      const importe = resoudre(importeur, specificateur, existe);
      const raison = raisonMontee(importeur, importe) ?? raisonInterne(importeur, importe) ?? raisonSeparation(importeur, importe);
      if (raison) trouvees.push({ importeur, importe, raison });
    }
  }
  return trouvees;
}

const RACINE = fileURLToPath(new URL('..', import.meta.url));

function sourcesInterface(): Map<string, string> {
  const fichiers = new Map<string, string>();
  for (const entree of readdirSync(posix.join(RACINE, 'ui'), { recursive: true, encoding: 'utf8' })) {
    const chemin = posix.join('ui', entree.split('\\').join('/'));
    if (SOURCE.test(chemin)) fichiers.set(chemin, readFileSync(posix.join(RACINE, chemin), 'utf8'));
  }
  return fichiers;
}

describe('interface floors', () => {
  it('no import climbs outside the tolerated list, and every tolerated climb still exists', () => {
    const existe = (chemin: string) => existsSync(posix.join(RACINE, chemin)) && SOURCE.test(chemin);
    const trouvees = montees(sourcesInterface(), existe).map((m) => `${m.importeur} -> ${m.importe}`);
    expect(trouvees.filter((m) => !MONTEES_TOLEREES.includes(m)), 'imports that climb the floors').toEqual([]);
    expect(MONTEES_TOLEREES.filter((m) => !trouvees.includes(m)), 'tolerated climbs that are gone').toEqual([]);
  });

  it('no two folders import each other, directly or through others', () => {
    const existe = (chemin: string) => existsSync(posix.join(RACINE, chemin)) && SOURCE.test(chemin);
    expect(boucles(sourcesInterface(), existe), 'loops between folders').toEqual([]);
  });
});

describe('the floor check itself', () => {
  // A small tree with one file per case; the check must name exactly the faulty imports.
  const arbre = new Map<string, string>([
    ['ui/base/a.ts', `import { b } from '../records/b';`],
    ['ui/records/b.ts', `import { c } from '../base/c';\nexport { d } from '../shell/d';`],
    ['ui/accounts/e.tsx', `import type { F } from '../lan/f';\nconst V = () => <p>L'équipe</p>;\nconst g = () => import('../documents/g');`],
    ['ui/documents/g.ts', `import '../lan/style.css';\nimport { h } from './h';\nimport { signal } from '@preact/signals';`],
    ['ui/lan/f.ts', `// import { x } from '../shell/x';\nconst s = "import { y } from '../shell/y'";\nexport * from '../records';`],
    ['ui/shell/x.ts', `import { tout } from '../documents/g';\nimport { z } from '../lan/f';`],
    ['ui/nouveau/n.ts', `import { c } from '../base/c';`],
    ['ui/main.tsx', `import { x } from './shell/x';`],
    ['ui/lan/f.test.ts', `import { x } from '../shell/x';`],
    ['ui/base/memoire.test-util.ts', `import { x } from '../shell/x';`],
    ['ui/accounts/h.ts', `import { lireEtEcrire } from '../records/db';\nimport { attendre } from '../records/db/requetes';`],
    ['ui/records/db/lot.ts', `import { derniereEntree } from './journal';\nimport { attendre } from './requetes';`],
    ['ui/records/journal/EcranJournal.tsx', `import { verifierJournal } from '../db';\nimport { attendre } from '../db/requetes';`],
    ['ui/records/espace/k.ts', `import type { FicheModule } from '../db/types';`],
    ['ui/records/db/requetes.ts', ''],
    ['ui/records/db/types.ts', ''],
    ['ui/records/db/journal.ts', ''],
    ['ui/records/db/index.ts', ''],
    ['ui/lan/maitre/cycle/regles.ts', `import { lireEntree } from '../../collaborateur/file';`],
    ['ui/lan/collaborateur/file.ts', `import { idCible } from '../../records/formulaire/changement';`],
    ['ui/records/formulaire/changement.ts', ''],
  ]);
  const existe = (chemin: string) => arbre.has(chemin) || chemin === 'ui/records/index.ts';

  it('names each upward, sideways or unplaced import, whatever its form', () => {
    expect(montees(arbre, existe)).toEqual([
      { importeur: 'ui/base/a.ts', importe: 'ui/records/b.ts', raison: 'base is below records' },
      { importeur: 'ui/records/b.ts', importe: 'ui/shell/d', raison: 'records is below shell' },
      { importeur: 'ui/accounts/e.tsx', importe: 'ui/lan/f.ts', raison: 'accounts is below lan' },
      { importeur: 'ui/accounts/e.tsx', importe: 'ui/documents/g.ts', raison: 'accounts is below documents' },
      { importeur: 'ui/documents/g.ts', importe: 'ui/lan/style.css', raison: 'documents and lan share a floor' },
      { importeur: 'ui/nouveau/n.ts', importe: 'ui/base/c', raison: 'ui/nouveau is on no floor' },
      { importeur: 'ui/accounts/h.ts', importe: 'ui/records/db/requetes.ts', raison: 'ui/records/db is reached through its index only' },
      { importeur: 'ui/records/journal/EcranJournal.tsx', importe: 'ui/records/db/requetes.ts', raison: 'ui/records/db is reached through its index only' },
      { importeur: 'ui/records/espace/k.ts', importe: 'ui/records/db/types.ts', raison: 'ui/records/db is reached through its index only' },
      { importeur: 'ui/lan/maitre/cycle/regles.ts', importe: 'ui/lan/collaborateur/file.ts', raison: 'ui/lan/collaborateur and ui/lan/maitre are kept apart' },
    ]);
  });

  it('reads comments and strings as text, not as imports', () => {
    expect(specificateurs(arbre.get('ui/lan/f.ts')!)).toEqual(['../records']);
  });

  it.each([
    ['a file of its own subsystem', 'ui/lan/collaborateur/client.ts', 'ui/lan/collaborateur/api.ts', null],
    ['a lower floor', 'ui/lan/collaborateur/client.ts', 'ui/accounts/conflits/types.ts', null],
    ['the shell assembling every floor', 'ui/shell/x.ts', 'ui/lan/collaborateur/api.ts', null],
    ['the entry point', 'ui/main.tsx', 'ui/shell/Application.tsx', null],
    ['a file outside the interface', 'ui/documents/g.ts', 'config/app-config.ts', null],
    ['the floor above', 'ui/records/b.ts', 'ui/accounts/roles.ts', 'records is below accounts'],
    ['the other subsystem of the floor', 'ui/lan/f.ts', 'ui/documents/g.ts', 'lan and documents share a floor'],
  ])('%s', (_cas, importeur, importe, attendu) => {
    expect(raisonMontee(importeur, importe)).toBe(attendu);
  });

  it.each([
    ['the database index from another floor', 'ui/accounts/x.ts', 'ui/records/db/index.ts', null],
    ['the database from inside', 'ui/records/db/fiches.ts', 'ui/records/db/requetes.ts', null],
    ['the journal screen reaching inside the database', 'ui/records/journal/EcranJournal.tsx', 'ui/records/db/connexion.ts', 'ui/records/db is reached through its index only'],
    ['a database file from the same subsystem', 'ui/records/csv/x.ts', 'ui/records/db/fiches.ts', 'ui/records/db is reached through its index only'],
    ['a folder whose name starts the same', 'ui/records/x.ts', 'ui/records/dbx/y.ts', null],
  ])('private inside: %s', (_cas, importeur, importe, attendu) => {
    expect(raisonInterne(importeur, importe)).toBe(attendu);
  });
});

describe('the loop check itself', () => {
  it.each([
    ['two sibling folders', 'ui/records/db/lot.ts', 'ui/records/journal/journal.ts', ['ui/records/db', 'ui/records/journal']],
    ['two subsystems', 'ui/lan/maitre/cycle/cycle.ts', 'ui/records/db/index.ts', ['ui/lan', 'ui/records']],
    ['deeper folders, where their paths part', 'ui/lan/maitre/cycle/regles.ts', 'ui/lan/collaborateur/x.ts', ['ui/lan/maitre', 'ui/lan/collaborateur']],
    ['the same folder', 'ui/records/db/lot.ts', 'ui/records/db/journal.ts', null],
    ['a folder inside its own', 'ui/documents/vues.ts', 'ui/documents/espace/Boutons.tsx', null],
    ['the files of a folder around it', 'ui/documents/espace/Barre.tsx', 'ui/documents/preferences.ts', null],
  ])('an import between %s', (_cas, importeur, importe, attendu) => {
    expect(arcEntreDossiers(importeur, importe)).toEqual(attendu);
  });

  it('finds each loop once with the imports that make it, through other folders too, and skips tests', () => {
    const arbre = new Map<string, string>([
      ['ui/records/a/x.ts', `import { y } from '../b/y';`],
      ['ui/records/b/y.ts', `import { z } from '../c/z';`],
      ['ui/records/c/z.ts', `import { x } from '../a/x';`],
      ['ui/accounts/p/p.ts', `import { q } from '../q/q';\nimport { r } from '../../records/a/x';`],
      ['ui/accounts/q/q.ts', `import { p } from '../p/p';`],
      ['ui/accounts/q/q.test.ts', `import { s } from '../s/s';`],
      ['ui/accounts/s/s.ts', `import { q } from '../q/q';`],
      ['ui/documents/vues.ts', `import { b } from './espace/b';`],
      ['ui/documents/espace/b.ts', `import { v } from '../vues';`],
    ]);
    expect(boucles(arbre, (c) => arbre.has(c))).toEqual([
      { dossiers: ['ui/records/a', 'ui/records/b', 'ui/records/c'], imports: ['ui/records/a/x.ts -> ui/records/b/y.ts', 'ui/records/b/y.ts -> ui/records/c/z.ts', 'ui/records/c/z.ts -> ui/records/a/x.ts'] },
      { dossiers: ['ui/accounts/p', 'ui/accounts/q'], imports: ['ui/accounts/p/p.ts -> ui/accounts/q/q.ts', 'ui/accounts/q/q.ts -> ui/accounts/p/p.ts'] },
    ]);
  });
});
