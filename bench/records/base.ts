// Records figures in headless Chromium with its real IndexedDB: 1,000 sequential record writes
// (against 1,000 bare puts as a baseline), verification of a 10,000-entry journal, and the
// credential hash through WebCrypto and through the library fallback (secure and insecure page).
// Prints medians; never fails on a target.
// Usage: node bench/lancer.mjs bench/records/base.ts
import type { Page } from 'playwright-core';
import { avecBanc, mediane, ouvrirHarnais } from '../banc';

const HOTE_LAN = 'quorix-lan.test';
const ESSAIS = 5;
const SEL = '00112233445566778899aabbccddeeff';

const ms = (v: number) => `${v.toFixed(0)} ms`;

async function ecritures(page: Page): Promise<{ fiches: number; puts: number }> {
  return page.evaluate(async () => {
    const { db } = window.quorixRecords;
    await db.supprimerBase();
    let debut = performance.now();
    for (let i = 0; i < 1000; i++) {
      await db.ecrireFiche('campagnes_comm', { nom_client: `Client ${i}`, montant_total: i * 1000, statut: 'Devis' }, 'proprietaire');
    }
    const fiches = performance.now() - debut;
    debut = performance.now();
    for (let i = 0; i < 1000; i++) {
      await db.mettreEntree('tarifs_comm', { id: `t${i}`, intitule_offre: `Offre ${i}`, prix_unitaire: i });
    }
    return { fiches, puts: performance.now() - debut };
  });
}

async function remplirJournal(page: Page, total: number): Promise<void> {
  await page.evaluate(async (n) => {
    const { db } = window.quorixRecords;
    await db.supprimerBase();
    await db.appliquerEcritures({
      journal: Array.from({ length: n }, (_, i) => ({ utilisateur: 'proprietaire', action: 'MODIFICATION', cible: `campagnes_comm:${i}`, details: `version=${i}` })),
    });
  }, total);
}

async function verification(page: Page): Promise<{ ms: number; intact: boolean; total: number }> {
  return page.evaluate(async () => {
    const debut = performance.now();
    const r = await window.quorixRecords.journal.verifierJournal();
    return { ms: performance.now() - debut, intact: r.intact, total: r.total };
  });
}

async function hachage(page: Page, voie: 'hacherSecretWebCrypto' | 'hacherSecretRepli' | 'hacherSecret'): Promise<number> {
  return page.evaluate(
    async ({ voie, sel }) => {
      const debut = performance.now();
      await window.quorixRecords.secrets[voie]('123456', sel);
      return performance.now() - debut;
    },
    { voie, sel: SEL },
  );
}

export default function main() {
  return avecBanc({ harnais: 'tests/browser/records/harnais', hotesLocaux: [HOTE_LAN] }, async ({ url, navigateur }) => {
    const page = await navigateur.newPage();
    await ouvrirHarnais(page, url);

    const fiches: number[] = [];
    const puts: number[] = [];
    for (let i = 0; i < ESSAIS; i++) {
      const r = await ecritures(page);
      fiches.push(r.fiches);
      puts.push(r.puts);
    }
    console.log(`1 000 ecrireFiche séquentiels : médiane ${ms(mediane(fiches))} (cible ≤ 3000 ms) ; essais ${fiches.map(ms).join(', ')}`);
    console.log(`1 000 puts simples (référence) : médiane ${ms(mediane(puts))} ; rapport ${(mediane(fiches) / mediane(puts)).toFixed(2)}×`);

    await remplirJournal(page, 10_000);
    const verifs: number[] = [];
    for (let i = 0; i < ESSAIS; i++) {
      const r = await verification(page);
      if (!r.intact || r.total !== 10_000) throw new Error(`journal inattendu : ${JSON.stringify(r)}`);
      verifs.push(r.ms);
    }
    console.log(`verifierJournal sur 10 000 entrées : médiane ${ms(mediane(verifs))} (cible ≤ 1500 ms) ; essais ${verifs.map(ms).join(', ')}`);

    const webcrypto: number[] = [];
    const repli: number[] = [];
    for (let i = 0; i < ESSAIS; i++) {
      webcrypto.push(await hachage(page, 'hacherSecretWebCrypto'));
      repli.push(await hachage(page, 'hacherSecretRepli'));
    }
    const lan = await navigateur.newPage();
    await ouvrirHarnais(lan, url.replace('127.0.0.1', HOTE_LAN));
    const nonSecurise: number[] = [];
    for (let i = 0; i < ESSAIS; i++) nonSecurise.push(await hachage(lan, 'hacherSecret'));
    console.log(`hacherSecret WebCrypto (600 000 itérations) : médiane ${ms(mediane(webcrypto))}`);
    console.log(
      `hacherSecret repli @noble/hashes en worker : médiane ${ms(mediane(repli))} ; rapport ${(mediane(repli) / mediane(webcrypto)).toFixed(1)}× (cible ≤ 8×)`,
    );
    console.log(`hacherSecret sur page non sécurisée (http://${HOTE_LAN}) : médiane ${ms(mediane(nonSecurise))}`);
  });
}
