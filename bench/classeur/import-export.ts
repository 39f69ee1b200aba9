// Export and import of a 5,000-row workbook in headless Chromium with its real IndexedDB: the
// time to build the .xlsx and its size, the preview (zip checked, sheet read, every cell read),
// and the write of the good rows in one batch, against the CSV preview of the same rows as the
// baseline in the same run. Prints medians and the load; never fails on a figure.
// Usage: node bench/lancer.mjs bench/classeur/import-export.ts
import type { Page } from 'playwright-core';
import { avecBanc, mediane, ouvrirHarnais } from '../banc';

const ESSAIS = 3;
const LIGNES = 5000;

const ms = (v: number) => `${v.toFixed(0)} ms`;

interface Mesure {
  exportMs: number;
  octets: number;
  apercuMs: number;
  ecritureMs: number;
  ecrites: number;
  apercuCsvMs: number;
}

function mesurer(page: Page): Promise<Mesure> {
  return page.evaluate(async (lignes) => {
    const { classeur, csv, importation, catalogue, db } = window.quorixClasseur;
    const module = catalogue.module1;
    const fiches = Array.from({ length: lignes }, (_, i) => ({
      ...catalogue.evaluerChampsCalcules(module, module.exemples[i % 3]),
      numero_dossier: `DOS-2026-${String(i).padStart(4, '0')}`,
      nom_client: `Client n°${i} — Étoile Plus`,
    }));

    let debut = performance.now();
    const octets = classeur.classeurModule({ module, fiches, devise: 'FCFA' });
    const exportMs = performance.now() - debut;

    await db.supprimerBase();
    debut = performance.now();
    const source = await importation.ouvrirFichierImport(octets, 'bench.xlsx');
    const apercu = importation.construireApercu(module, await source.lire(source.feuilleParDefaut));
    const apercuMs = performance.now() - debut;
    if (!apercu) throw new Error('aperçu vide');

    debut = performance.now();
    const r = await importation.ecrireImport(module, importation.planifierImport(module, apercu, 'laisser'), { utilisateur: 'proprietaire', modeFormation: false });
    const ecritureMs = performance.now() - debut;

    const texte = new TextEncoder().encode(csv.texteCsv(module, fiches));
    debut = performance.now();
    const sourceCsv = await importation.ouvrirFichierImport(texte, 'bench.csv');
    importation.construireApercu(module, await sourceCsv.lire(0));
    const apercuCsvMs = performance.now() - debut;
    return { exportMs, octets: octets.length, apercuMs, ecritureMs, ecrites: r.ecrites, apercuCsvMs };
  }, LIGNES);
}

export default function main() {
  return avecBanc({ harnais: 'bench/classeur/harnais' }, async ({ url, navigateur }) => {
    const page = await navigateur.newPage();
    await ouvrirHarnais(page, url);
    const mesures: Mesure[] = [];
    for (let i = 0; i < ESSAIS; i++) {
      const m = await mesurer(page);
      if (m.ecrites !== LIGNES) throw new Error(`import incomplet : ${m.ecrites} lignes sur ${LIGNES}`);
      mesures.push(m);
    }
    const serie = (cle: keyof Mesure) => mesures.map((m) => m[cle]);
    const apercu = mediane(serie('apercuMs'));
    const ref = mediane(serie('apercuCsvMs'));
    console.log(`Classeur : ${LIGNES} lignes, ${(mesures[0]!.octets / 1024).toFixed(0)} Kio (.xlsx)`);
    console.log(`export (classeurModule) : médiane ${ms(mediane(serie('exportMs')))} ; essais ${serie('exportMs').map(ms).join(', ')}`);
    console.log(`aperçu du classeur : médiane ${ms(apercu)} ; essais ${serie('apercuMs').map(ms).join(', ')}`);
    console.log(`aperçu du CSV des mêmes lignes (référence) : médiane ${ms(ref)} ; rapport ${(apercu / ref).toFixed(2)}×`);
    console.log(`écriture en un lot de ${LIGNES} fiches (cible ≤ 1500 ms) : médiane ${ms(mediane(serie('ecritureMs')))} ; essais ${serie('ecritureMs').map(ms).join(', ')}`);
  });
}
