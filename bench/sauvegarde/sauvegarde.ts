// Backup and package figures in headless Chromium with its real IndexedDB and WebCrypto, over
// 10,000 records across the five modules: backup export (key derivation, encryption, file text;
// then also saved through the host stand-in) and restore from the file text (decrypt, check,
// write), file size; package export and import of the same, unchanged, data.
// Prints medians; never fails on a target.
// Usage: node bench/lancer.mjs bench/sauvegarde/sauvegarde.ts
import { readFile } from 'node:fs/promises';
import type { Browser, Page } from 'playwright-core';
import type { HoteSimule } from '../../tests/browser/support/hote-simule.test-util';
import { avecBanc, avecHote, mediane, ouvrirHarnais } from '../banc';

const ESSAIS = 3;
const PAR_MODULE = 2000;
const PHRASE = 'phrase de mesure';
const TABLES = ['campagnes_comm', 'tarifs_comm', 'stocks_supports', 'clients_prestataires', 'caisse_agence'];

const ms = (v: number) => `${v.toFixed(0)} ms`;
const mo = (octets: number) => `${(octets / 1024 / 1024).toFixed(1)} Mo`;

async function remplir(page: Page): Promise<void> {
  await page.evaluate(
    async ({ tables, n }) => {
      const { db } = window.harnaisSauvegarde;
      for (const table of tables) {
        const fiches = Array.from({ length: n }, (_, i) => ({
          id: `${table}-${i}`,
          op_uuid: `op-${table}-${i}`,
          cree_le: '2026-01-01T00:00:00.000Z',
          modifie_le: '2026-06-01T00:00:00.000Z',
          version_enregistrement: 1 + (i % 4),
          est_exemple: false,
          est_formation: false,
          numero_dossier: `YQZ-${i}`,
          nom_client: `Client numéro ${i} — Société Élan`,
          telephone: '+242 06 555 01 00',
          montant_total: i * 1500,
          statut: 'Devis',
          date_commande: '14/12/2026',
          notes: 'Affichage 4×3 sur trois emplacements, pose et dépose comprises.',
        }));
        await db.mettreEntrees(table as 'campagnes_comm', fiches);
      }
    },
    { tables: TABLES, n: PAR_MODULE },
  );
}

export default function main() {
  return avecBanc({ harnais: 'tests/browser/accounts/sauvegarde/harnais' }, ({ url, navigateur }) => avecHote((hote) => mesurer(url, navigateur, hote)));
}

async function mesurer(url: string, navigateur: Browser, hote: HoteSimule) {
  const contexte = await navigateur.newContext();
  await hote.installer(contexte);
  const page = await contexte.newPage();
  await ouvrirHarnais(page, url);
  await remplir(page);

  const chiffrement: number[] = [];
  const avecFichier: number[] = [];
  const restauration: number[] = [];
  const paquetExport: number[] = [];
  const paquetImport: number[] = [];
  let taille = 0;
  let taillePaquet = 0;
  for (let essai = 0; essai < ESSAIS; essai++) {
    chiffrement.push(
      await page.evaluate(async (phrase) => {
        const debut = performance.now();
        const f = await window.harnaisSauvegarde.operations.creerFichierSauvegarde(phrase, { nomOrganisme: 'Agence' });
        (window as unknown as { texteSauvegarde: string }).texteSauvegarde = f.texte;
        return performance.now() - debut;
      }, PHRASE),
    );
    const mesure = await page.evaluate(async (phrase) => {
      const debut = performance.now();
      const r = await window.harnaisSauvegarde.operations.exporterSauvegarde(phrase, { nomOrganisme: 'Agence' });
      return { ms: performance.now() - debut, message: r.ok ? r.valeur : r.message };
    }, PHRASE);
    avecFichier.push(mesure.ms);
    const chemin = mesure.message.replace(/^.*Fichier enregistré dans : /, '');
    taille = (await readFile(chemin)).length;
    restauration.push(
      await page.evaluate(async (phrase) => {
        const texte = (window as unknown as { texteSauvegarde: string }).texteSauvegarde;
        const debut = performance.now();
        const r = await window.harnaisSauvegarde.operations.restaurerDepuisTexte(texte, phrase, 'proprietaire');
        if (!r.ok || r.valeur.lignesRestaurees !== 10_000) throw new Error('restauration incomplète');
        return performance.now() - debut;
      }, PHRASE),
    );
    const p = await page.evaluate(async () => {
      const debut = performance.now();
      const f = await window.harnaisSauvegarde.operations.creerPaquet('yqz-bench');
      (window as unknown as { textePaquet: string }).textePaquet = f.texte;
      return { ms: performance.now() - debut, taille: new TextEncoder().encode(f.texte).length };
    });
    paquetExport.push(p.ms);
    taillePaquet = p.taille;
    paquetImport.push(
      await page.evaluate(async () => {
        const texte = (window as unknown as { textePaquet: string }).textePaquet;
        const debut = performance.now();
        const r = await window.harnaisSauvegarde.operations.importerTextePaquet(texte, 'proprietaire');
        if (!r.ok || r.valeur.ajoutes + r.valeur.remplaces + r.valeur.conflits.length !== 0) throw new Error('import inattendu');
        return performance.now() - debut;
      }),
    );
  }
  console.log(`10 000 fiches (5 × ${PAR_MODULE}), Chromium, ${ESSAIS} essais, médianes`);
  console.log(`sauvegarde : dérivation + chiffrement + texte du fichier  ${ms(mediane(chiffrement))}`);
  console.log(`sauvegarde : tout compris, fichier écrit par l'hôte simulé ${ms(mediane(avecFichier))}  (fichier ${mo(taille)})`);
  console.log(`restauration : déchiffrement + contrôle + écriture        ${ms(mediane(restauration))}`);
  console.log(`paquet : export (lecture + texte)                         ${ms(mediane(paquetExport))}  (paquet ${mo(taillePaquet)})`);
  console.log(`paquet : import de 10 000 fiches inchangées               ${ms(mediane(paquetImport))}`);
}
