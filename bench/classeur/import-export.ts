// Export and import of a 5,000-row workbook in headless Chromium with its real IndexedDB: the
// time to build the .xlsx and its size, the time to read it alone, and the whole import (read,
// checks, 5,000 writes), against the CSV import of the same rows as the baseline in the same run
// (the writes are the same path; the difference is the workbook's own cost). Prints medians;
// never fails on a figure. Take figures only when `uptime` shows a load under 2.
// Usage: node bench/lancer.mjs bench/classeur/import-export.ts
import type { Page } from 'playwright-core';
import { avecBanc, mediane, ouvrirHarnais } from '../banc';

const ESSAIS = 3;
const LIGNES = 5000;

const ms = (v: number) => `${v.toFixed(0)} ms`;

interface Mesure {
  exportMs: number;
  octets: number;
  lectureMs: number;
  importMs: number;
  importees: number;
  csvMs: number;
  octetsCsv: number;
}

function mesurer(page: Page): Promise<Mesure> {
  return page.evaluate(async (lignes) => {
    const { classeur, csv, catalogue, db } = window.quorixClasseur;
    const module = catalogue.module1;
    const fiches = Array.from({ length: lignes }, (_, i) => ({
      ...catalogue.evaluerChampsCalcules(module, module.exemples[i % 3]),
      numero_dossier: `DOS-2026-${String(i).padStart(4, '0')}`,
      nom_client: `Client n°${i} — Étoile Plus`,
    }));

    let debut = performance.now();
    const octets = classeur.classeurModule({ module, fiches, devise: 'FCFA' });
    const exportMs = performance.now() - debut;

    debut = performance.now();
    const feuille = classeur.lireClasseurXlsx(octets);
    classeur.lireLignesClasseur(module, feuille.lignes);
    const lectureMs = performance.now() - debut;

    await db.supprimerBase();
    debut = performance.now();
    const r = await classeur.importerExcel({ module, fichier: new Blob([octets as BlobPart]), utilisateur: 'proprietaire', peutEcrire: true });
    const importMs = performance.now() - debut;

    const texte = new TextEncoder().encode(csv.texteCsv(module, fiches));
    await db.supprimerBase();
    debut = performance.now();
    await csv.importerCsv({ module, fichier: new Blob([texte]), utilisateur: 'proprietaire', peutEcrire: true });
    const csvMs = performance.now() - debut;
    return { exportMs, octets: octets.length, lectureMs, importMs, importees: r.importees, csvMs, octetsCsv: texte.length };
  }, LIGNES);
}

export default function main() {
  return avecBanc({ harnais: 'bench/classeur/harnais' }, async ({ url, navigateur }) => {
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
    const ref = mediane(serie('csvMs'));
    console.log(`Classeur : ${LIGNES} lignes, ${(mesures[0]!.octets / 1024).toFixed(0)} Kio (.xlsx) ; le CSV des mêmes lignes : ${(mesures[0]!.octetsCsv / 1024).toFixed(0)} Kio`);
    console.log(`export (classeurModule) : médiane ${ms(mediane(serie('exportMs')))} ; essais ${serie('exportMs').map(ms).join(', ')}`);
    console.log(`lecture seule (lireClasseurXlsx + lireLignesClasseur) : médiane ${ms(mediane(serie('lectureMs')))}`);
    console.log(`importerExcel ${LIGNES} lignes (écritures comprises) : médiane ${ms(imp)} ; essais ${serie('importMs').map(ms).join(', ')}`);
    console.log(`importerCsv des mêmes lignes (référence) : médiane ${ms(ref)} ; rapport ${(imp / ref).toFixed(2)}×`);
  });
}
