// CSV import of 1,000 rows in headless Chromium with its real IndexedDB (target: at most 5 s),
// against 1,000 sequential `ecrireFiche` of the same records as a baseline (the import's own
// cost is the difference), plus the parse alone and the export text of the same rows.
// Prints medians; never fails on a target.
// Usage: node bench/lancer.mjs bench/csv/import.ts
import type { Page } from 'playwright-core';
import { avecBanc, mediane, ouvrirHarnais } from '../banc';

const ESSAIS = 5;
const LIGNES = 1000;

const ms = (v: number) => `${v.toFixed(0)} ms`;

interface Mesure {
  importMs: number;
  importees: number;
  referenceMs: number;
  analyseMs: number;
  exportMs: number;
  octets: number;
}

function mesurer(page: Page): Promise<Mesure> {
  return page.evaluate(async (lignes) => {
    const { csv, catalogue, db } = window.quorixCsv;
    const module = catalogue.module1;
    const fiches = Array.from({ length: lignes }, (_, i) => ({
      ...catalogue.evaluerChampsCalcules(module, module.exemples[i % 3]),
      numero_dossier: `DOS-2026-${String(i).padStart(4, '0')}`,
      nom_client: `Client n°${i} — Étoile ; Plus`,
    }));

    let debut = performance.now();
    const texte = csv.texteCsv(module, fiches);
    const exportMs = performance.now() - debut;
    const octets = new TextEncoder().encode(texte);

    debut = performance.now();
    const lecture = csv.lireLignesCsv(module, texte);
    const analyseMs = performance.now() - debut;
    if (lecture.vide) throw new Error('lecture vide');

    await db.supprimerBase();
    debut = performance.now();
    const r = await csv.importerCsv({ module, fichier: new Blob([octets]), utilisateur: 'proprietaire', peutEcrire: true });
    const importMs = performance.now() - debut;

    await db.supprimerBase();
    debut = performance.now();
    for (const valeurs of lecture.lignes) {
      await db.ecrireFiche(module.table, csv.completerFicheImportee(module, valeurs), 'proprietaire');
    }
    const referenceMs = performance.now() - debut;
    return { importMs, importees: r.importees, referenceMs, analyseMs, exportMs, octets: octets.length };
  }, LIGNES);
}

export default function main() {
  return avecBanc({ harnais: 'bench/csv/harnais' }, async ({ url, navigateur }) => {
    const page = await navigateur.newPage();
    await ouvrirHarnais(page, url);

    const mesures: Mesure[] = [];
    for (let i = 0; i < ESSAIS; i++) {
      const m = await mesurer(page);
      if (m.importees !== LIGNES) throw new Error(`import incomplet : ${m.importees} lignes sur ${LIGNES}`);
      mesures.push(m);
    }
    const serie = (cle: keyof Mesure) => mesures.map((m) => m[cle]);
    const imp = mediane(serie('importMs'));
    const ref = mediane(serie('referenceMs'));
    console.log(`Fichier : ${LIGNES} lignes, ${(mesures[0]!.octets / 1024).toFixed(0)} Kio`);
    console.log(`importerCsv ${LIGNES} lignes : médiane ${ms(imp)} (cible ≤ 5000 ms) ; essais ${serie('importMs').map(ms).join(', ')}`);
    console.log(`${LIGNES} ecrireFiche séquentiels (référence) : médiane ${ms(ref)} ; rapport ${(imp / ref).toFixed(2)}×`);
    console.log(`lecture seule du fichier (lireLignesCsv) : médiane ${mediane(serie('analyseMs')).toFixed(1)} ms`);
    console.log(`texte d'export des mêmes lignes (texteCsv) : médiane ${mediane(serie('exportMs')).toFixed(1)} ms`);
  });
}
