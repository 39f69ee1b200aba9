// The hostile files of an import, refused before the work: for each, the time from the chosen
// bytes to the refusal and the peak memory of a process that did nothing else (each file is
// refused in a child process of its own, its peak resident size read when done). The files:
// a 1 MB-class workbook of 708,000 rows, a workbook whose 60,000 directory entries share one
// 250 MB part, a workbook declaring less than its part inflates to, a CSV of 150,000 rows and
// a 60 MB CSV. Prints the figures and the load; never fails on a figure.
// Usage: node bench/lancer.mjs bench/import/hostiles.ts
import { execFile } from 'node:child_process';
import { openAsBlob } from 'node:fs';
import { mkdtemp, readFile, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { promisify } from 'node:util';
import { zipSync, strToU8 } from 'fflate';
import { module4 } from '../../ui/records/catalogue';
import { apercuDe, partiesDe, zipFabrique } from '../../ui/records/import/import.test-util';
import { classeurDeTest } from '../../ui/records/classeur/classeurs-faits-main.test-util';
import { afficherCharge } from '../banc';

const FEUILLE = 'xl/worksheets/feuille1.xml';

/** The files, built once into a temporary folder. */
const FICHIERS: { nom: string; fichier: string; fabriquer: () => Uint8Array }[] = [
  {
    nom: 'classeur de 708 000 lignes',
    fichier: 'lignes.xlsx',
    fabriquer: () => {
      const ligne = (i: number) => `<row r="${i}"><c r="A${i}" t="inlineStr"><is><t>Client</t></is></c></row>`;
      const xml = `<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>${Array.from({ length: 708_000 }, (_, i) => ligne(i + 1)).join('')}</sheetData></worksheet>`;
      const parties = partiesDe(classeurDeTest({ feuilles: [{ nom: 'F', donnees: '' }] }));
      return zipSync(Object.fromEntries(parties.map((p) => [p.nom, p.nom === FEUILLE ? strToU8(xml) : p.contenu])), { level: 9 });
    },
  },
  {
    nom: '60 000 entrées sur une partie de 250 Mo',
    fichier: 'entrees.xlsx',
    fabriquer: () =>
      zipFabrique(
        partiesDe(classeurDeTest({ feuilles: [{ nom: 'F', donnees: '' }] })).map((p) => (p.nom === FEUILLE ? { nom: p.nom, contenu: new Uint8Array(250 * 1024 * 1024) } : p)),
        { de: FEUILLE, nombre: 60_000 },
      ),
  },
  {
    nom: 'partie de 250 Mo déclarant 1 Ko',
    fichier: 'mensonge.xlsx',
    fabriquer: () =>
      zipFabrique(
        partiesDe(classeurDeTest({ feuilles: [{ nom: 'F', donnees: '' }] })).map((p) => (p.nom === FEUILLE ? { nom: p.nom, contenu: new Uint8Array(250 * 1024 * 1024), declaree: 1024 } : p)),
      ),
  },
  { nom: 'CSV de 150 000 lignes', fichier: 'lignes.csv', fabriquer: () => strToU8('Entreprise ou nom;Zone / Quartier\n' + 'Client;Poto-Poto\n'.repeat(150_000)) },
  { nom: 'CSV de 60 Mo', fichier: 'gros.csv', fabriquer: () => strToU8('Entreprise ou nom;Zone / Quartier\n' + 'Client n° 0000000;Poto-Poto\n'.repeat(2_200_000)) },
];

/** In the child: refuse one file, print the time and the message as JSON. The file is a Blob
 * on disk, as a chosen file is: nothing of it is read before the import reads it. */
async function refuser(chemin: string): Promise<void> {
  const blob = await openAsBlob(chemin);
  const debut = performance.now();
  let message = 'accepté';
  try {
    await apercuDe(module4, blob, chemin);
  } catch (e) {
    message = e instanceof Error ? e.message : String(e);
  }
  const ms = performance.now() - debut;
  // VmHWM, the peak resident size of this process image (getrusage's maximum would carry over the
  // parent's from before the exec).
  const picKo = Number(/VmHWM:\s+(\d+)/.exec(await readFile('/proc/self/status', 'utf8'))?.[1] ?? NaN);
  console.log(JSON.stringify({ ms, message, picKo, octets: blob.size }));
}

// The child works while its module loads: the module runner that loaded it is closed once it
// has, and the import loads the workbook reader on demand.
const i = process.argv.indexOf('--fichier');
if (i > 0) await refuser(process.argv[i + 1]!);

export default async function main(args: string[]) {
  if (args[0] === '--fichier') return;
  afficherCharge('au départ');
  const dossier = await mkdtemp(join(tmpdir(), 'quorix-hostiles-'));
  try {
    // A child that accepts a small workbook (its reader loaded too): the floor every figure below stands on.
    const vide = join(dossier, 'petit.xlsx');
    await writeFile(vide, classeurDeTest({ feuilles: [{ nom: 'F', donnees: '<row r="1"><c r="A1" t="inlineStr"><is><t>Entreprise ou nom</t></is></c></row>' }] }));
    const executer = (chemin: string) => promisify(execFile)(process.execPath, ['bench/lancer.mjs', 'bench/import/hostiles.ts', '--fichier', chemin], { maxBuffer: 1 << 20 });
    const base = JSON.parse((await executer(vide)).stdout.trim().split('\n').pop()!);
    console.log(`processus témoin (petit classeur accepté) : pic ${(base.picKo / 1024).toFixed(0)} Mo`);
    for (const f of FICHIERS) {
      const chemin = join(dossier, f.fichier);
      await writeFile(chemin, f.fabriquer());
      const r = JSON.parse((await executer(chemin)).stdout.trim().split('\n').pop()!);
      console.log(
        `${f.nom} (${(r.octets / 1024 / 1024).toFixed(1)} Mo) : refusé en ${r.ms.toFixed(0)} ms, pic ${(r.picKo / 1024).toFixed(0)} Mo (+${((r.picKo - base.picKo) / 1024).toFixed(0)} Mo) — « ${r.message} »`,
      );
      await rm(chemin);
    }
  } finally {
    await rm(dossier, { recursive: true, force: true });
    afficherCharge('à la fin');
  }
}
