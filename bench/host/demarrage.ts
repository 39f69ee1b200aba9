// Host figures: cold start of the real window to the first painted interface (median of 5),
// memory (PSS) of the program and its webview processes at the first screen, and the size of
// every interface chunk raw, gzip and Brotli. Prints figures; never fails on a target.
import { readdirSync, readFileSync, statSync } from 'node:fs';
import { readFile } from 'node:fs/promises';
import { join } from 'node:path';
import { brotliCompressSync, constants, gzipSync } from 'node:zlib';
import { Banc, processusProgramme } from '../../tests/desktop/support/programme.test-util';
import { afficherCharge, mediane } from '../banc';

const ESSAIS = 5;

async function enfants(pid: number): Promise<number[]> {
  const tous: number[] = [];
  for (const e of readdirSync('/proc')) {
    if (!/^\d+$/.test(e)) continue;
    try {
      const stat = await readFile(`/proc/${e}/stat`, 'utf8');
      const ppid = Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]);
      if (ppid === pid) tous.push(Number(e), ...(await enfants(Number(e))));
    } catch {
      /* gone */
    }
  }
  return tous;
}

async function pssKo(pid: number): Promise<{ nom: string; pss: number }> {
  const rollup = await readFile(`/proc/${pid}/smaps_rollup`, 'utf8');
  const nom = (await readFile(`/proc/${pid}/comm`, 'utf8')).trim();
  return { nom, pss: Number(/^Pss:\s+(\d+)/m.exec(rollup)?.[1] ?? 0) };
}

async function mesurerUnDemarrage(avecMemoire: boolean) {
  const banc = await Banc.preparer();
  try {
    const debut = Date.now();
    const session = await banc.lancer();
    const peinture = await session.executerAsync<number>(`
      const fcp = performance.getEntriesByType('paint').find((e) => e.name === 'first-contentful-paint');
      if (fcp) return performance.timeOrigin + fcp.startTime;
      await new Promise((ok) => requestAnimationFrame(() => requestAnimationFrame(ok)));
      return Date.now();`);
    let memoire: { nom: string; pss: number }[] = [];
    if (avecMemoire) {
      await new Promise((ok) => setTimeout(ok, 1500)); // let the first screen settle
      const [pid] = await processusProgramme(banc.home);
      memoire = await Promise.all([pid!, ...(await enfants(pid!))].map(pssKo));
    }
    await session.fermer();
    return { ms: peinture - debut, memoire };
  } finally {
    await banc.liberer();
  }
}

function tailles(dossier: string) {
  const lignes: string[] = [];
  const parcourir = (d: string) => {
    for (const n of readdirSync(d)) {
      const f = join(d, n);
      if (statSync(f).isDirectory()) parcourir(f);
      else if (/\.(js|css|html)$/.test(n)) {
        const brut = readFileSync(f);
        const gz = gzipSync(brut, { level: 9 }).length;
        const br = brotliCompressSync(brut, { params: { [constants.BROTLI_PARAM_QUALITY]: 11 } }).length;
        lignes.push(`  ${f.slice(dossier.length + 1).padEnd(40)} ${(brut.length / 1024).toFixed(1).padStart(8)} KB  gzip ${(gz / 1024).toFixed(1).padStart(7)} KB  brotli ${(br / 1024).toFixed(1).padStart(7)} KB`);
      }
    }
  };
  parcourir(dossier);
  return lignes;
}

export default async function () {
  const dist = process.env.QUORIX_DIST ?? 'build/dist';
  console.log(`Interface chunks (${dist}):`);
  for (const l of tailles(dist)) console.log(l);

  const durees: number[] = [];
  let memoire: { nom: string; pss: number }[] = [];
  afficherCharge('au départ');
  for (let i = 0; i < ESSAIS; i++) {
    const r = await mesurerUnDemarrage(i === 0);
    durees.push(r.ms);
    if (i === 0) memoire = r.memoire;
  }
  afficherCharge('à la fin');
  console.log(`\nCold start to first paint (${ESSAIS} runs, fresh profile each): ${durees.map((d) => d.toFixed(0)).join(', ')} ms; median ${mediane(durees).toFixed(0)} ms`);
  console.log('\nMemory at the first screen (PSS):');
  for (const p of memoire) console.log(`  ${p.nom.padEnd(24)} ${(p.pss / 1024).toFixed(1).padStart(7)} MB`);
  console.log(`  ${'total'.padEnd(24)} ${(memoire.reduce((s, p) => s + p.pss, 0) / 1024).toFixed(1).padStart(7)} MB`);
}
