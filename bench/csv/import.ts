// CSV import of 5,000 rows in headless Chromium with its real IndexedDB, as the preview does it:
// the file opened and previewed (nothing written), then the good rows written in one batch
// (target: at most 1.5 s for the write), against 5,000 sequential `ecrireFiche` of the same
// records as the baseline in the same run. Prints medians and the load; never fails on a target.
// Usage: node bench/lancer.mjs bench/csv/import.ts
import type { Page } from 'playwright-core';
import { avecBanc, mediane, ouvrirHarnais } from '../banc';

const ESSAIS = 3;
const LIGNES = 5000;

const ms = (v: number) => `${v.toFixed(0)} ms`;

interface Mesure {
  apercuMs: number;
  ecritureMs: number;
  ecrites: number;
  referenceMs: number;
  formationMs: number;
  octets: number;
}

function mesurer(page: Page): Promise<Mesure> {
  return page.evaluate(async (lignes) => {
    const { csv, importation, catalogue, db } = window.quorixCsv;
    const module = catalogue.module1;
    const fiches = Array.from({ length: lignes }, (_, i) => ({
      ...catalogue.evaluerChampsCalcules(module, module.exemples[i % 3]),
      numero_dossier: `DOS-2026-${String(i).padStart(4, '0')}`,
      nom_client: `Client n°${i} — Étoile ; Plus`,
    }));
    const octets = new TextEncoder().encode(csv.texteCsv(module, fiches));

    await db.supprimerBase();
    let debut = performance.now();
    const source = await importation.ouvrirFichierImport(octets, 'bench.csv');
    const apercu = importation.construireApercu(module, await source.lire(0));
    const apercuMs = performance.now() - debut;
    if (!apercu) throw new Error('aperçu vide');

    debut = performance.now();
    const plan = importation.planifierImport(module, apercu, 'laisser');
    const r = await importation.ecrireImport(module, plan, { utilisateur: 'proprietaire', modeFormation: false });
    const ecritureMs = performance.now() - debut;

    // The same batch in training mode writes no journal: the difference is the journal's cost.
    await db.supprimerBase();
    debut = performance.now();
    await importation.ecrireImport(module, plan, { utilisateur: 'proprietaire', modeFormation: true });
    const formationMs = performance.now() - debut;

    await db.supprimerBase();
    debut = performance.now();
    for (const f of plan.fiches) await db.ecrireFiche(module.table, f.fiche, 'proprietaire');
    const referenceMs = performance.now() - debut;
    return { apercuMs, ecritureMs, ecrites: r.ecrites, referenceMs, formationMs, octets: octets.length };
  }, LIGNES);
}

export default function main() {
  return avecBanc({ harnais: 'bench/csv/harnais' }, async ({ url, navigateur }) => {
    const page = await navigateur.newPage();
    await ouvrirHarnais(page, url);

    const mesures: Mesure[] = [];
    for (let i = 0; i < ESSAIS; i++) {
      const m = await mesurer(page);
      if (m.ecrites !== LIGNES) throw new Error(`import incomplet : ${m.ecrites} lignes sur ${LIGNES}`);
      mesures.push(m);
    }
    const serie = (cle: keyof Mesure) => mesures.map((m) => m[cle]);
    const ecriture = mediane(serie('ecritureMs'));
    const ref = mediane(serie('referenceMs'));
    console.log(`Fichier : ${LIGNES} lignes, ${(mesures[0]!.octets / 1024).toFixed(0)} Kio`);
    console.log(`aperçu (lecture, titres, ${LIGNES} lignes lues) : médiane ${ms(mediane(serie('apercuMs')))} ; essais ${serie('apercuMs').map(ms).join(', ')}`);
    console.log(`écriture en un lot de ${LIGNES} fiches (cible ≤ 1500 ms) : médiane ${ms(ecriture)} ; essais ${serie('ecritureMs').map(ms).join(', ')}`);
    console.log(`le même lot sans journal (mode formation) : médiane ${ms(mediane(serie('formationMs')))}`);
    console.log(`${LIGNES} ecrireFiche séquentiels (référence) : médiane ${ms(ref)} ; rapport ${(ecriture / ref).toFixed(2)}×`);
  });
}
