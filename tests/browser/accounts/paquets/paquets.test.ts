// Two installations that never meet, as two Chromium contexts playing main devices (each with
// its own database and host stand-in): a package exported by one and imported by the other,
// imported again without effect, the same record changed on both at the same version settled in
// the conflict dialog and carried back, a deletion that travels, a deleted record that an old
// package does not bring back, and keys in another order that are no conflict.
import { mkdtemp, readFile, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import type { BrowserContext, Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { utiliserBanc } from '../../support/banc.test-util';
import { creerHoteSimule, type HoteSimule } from '../../support/hote-simule.test-util';
import { initialiser, lireStore, NOM_BASE, verifierAccessibilite } from '../../support/application.test-util';

const banc = utiliserBanc();
const POLL = { timeout: 30_000 };
const T = 'campagnes_comm';
const MODULES = ['campagnes_comm', 'tarifs_comm', 'stocks_supports', 'clients_prestataires', 'caisse_agence'];

interface Installation {
  hote: HoteSimule;
  contexte: BrowserContext;
  page: Page;
}

const installations: Installation[] = [];
let dossier = '';

async function installer(): Promise<Installation> {
  const hote = await creerHoteSimule();
  const { contexte, page } = await hote.ouvrirPage(banc.navigateur, banc.url);
  await initialiser(page);
  const i = { hote, contexte, page };
  installations.push(i);
  return i;
}

beforeAll(async () => {
  dossier = await mkdtemp(join(tmpdir(), 'quorix-paquets-'));
});
afterAll(async () => {
  for (const i of installations) {
    await i.contexte.close();
    await i.hote.fermer();
  }
  if (dossier) await rm(dossier, { recursive: true, force: true });
});

const message = (page: Page) => page.getByTestId('message-paquet-sync');

async function ouvrirEquipe(page: Page): Promise<void> {
  await page.getByTestId('nav-equipe').click();
  await page.getByTestId('ecran-equipe').waitFor(POLL);
}

/** Exports a package from the team screen; the path of the saved file. */
async function exporter(page: Page): Promise<string> {
  await page.getByTestId('btn-exporter-paquet-sync').click();
  await message(page).waitFor(POLL);
  const texte = (await message(page).textContent())!;
  expect(texte).toMatch(/^Paquet de synchronisation exporté \(incluant \d+ suppression\(s\)\)\. Fichier enregistré dans : .*sync-yqz-\d{13}\.json$/);
  return texte.replace(/^.*Fichier enregistré dans : /, '');
}

/** Imports a package file; the message it gives. The line empties when an import starts. */
async function importer(page: Page, chemin: string): Promise<string> {
  await page.getByTestId('input-importer-paquet-sync').setInputFiles(chemin);
  await message(page).waitFor(POLL);
  return (await message(page).textContent())!;
}

const bilan = (a: number, r: number, s: number, c: number) =>
  `Synchronisation : ${a} ajouté(s), ${r} mis à jour, ${s} supprimé(s), ${c} conflit(s) à arbitrer.`;

async function fiche(page: Page, table: string, id: string): Promise<Record<string, unknown> | undefined> {
  return (await lireStore(page, table)).find((f) => f.id === id);
}

/** Another edit of a record at a chosen version, written straight into the page's database. */
function ecrireDirect(page: Page, table: string, enregistrement: Record<string, unknown>): Promise<void> {
  return page.evaluate(
    ([nom, t, f]) =>
      new Promise<void>((ok, ko) => {
        const req = indexedDB.open(nom as string);
        req.onsuccess = () => {
          const tx = req.result.transaction(t as string, 'readwrite');
          tx.objectStore(t as string).put(f);
          tx.oncomplete = () => {
            req.result.close();
            ok();
          };
          tx.onerror = () => ko(tx.error);
        };
        req.onerror = () => ko(req.error);
      }),
    [NOM_BASE, table, enregistrement] as const,
  );
}

async function total(page: Page): Promise<number> {
  let n = 0;
  for (const t of MODULES) n += (await lireStore(page, t)).length;
  return n;
}

describe('sync packages between two installations', () => {
  let a: Installation;
  let b: Installation;
  let paquetA = '';
  let echantillons = 0;

  it('B takes everything from A, and the same package again adds nothing', async () => {
    a = await installer();
    await a.page.getByTestId('charger-exemples-accueil').click();
    await expect.poll(() => total(a.page), POLL).toBeGreaterThan(0);
    echantillons = await total(a.page);
    await ouvrirEquipe(a.page);
    paquetA = await exporter(a.page);
    expect(JSON.parse(await readFile(paquetA, 'utf8')).tombstones).toEqual([]);

    b = await installer();
    await ouvrirEquipe(b.page);
    expect(await importer(b.page, paquetA)).toBe(bilan(echantillons, 0, 0, 0));
    expect(await fiche(b.page, T, 'ex-module1-1')).toEqual(await fiche(a.page, T, 'ex-module1-1'));
    expect(await importer(b.page, paquetA)).toBe(bilan(0, 0, 0, 0));
    await verifierAccessibilite(b.page);
  });

  it('records whose keys come in another order are no conflict', async () => {
    const paquet = JSON.parse(await readFile(paquetA, 'utf8'));
    for (const t of MODULES) {
      paquet.tables[t] = paquet.tables[t].map((f: Record<string, unknown>) => Object.fromEntries(Object.entries(f).reverse()));
    }
    const inverse = join(dossier, 'inverse.json');
    await writeFile(inverse, JSON.stringify(paquet, null, 2));
    expect(await importer(b.page, inverse)).toBe(bilan(0, 0, 0, 0));
  });

  it('the same record changed on both sides is settled in the dialog, and the choice travels back', async () => {
    const origine = (await fiche(a.page, T, 'ex-module1-1'))!;
    const maintenant = new Date().toISOString();
    await ecrireDirect(a.page, T, { ...origine, nom_client: 'Version A', version_enregistrement: 2, op_uuid: 'op-a', modifie_le: maintenant });
    await ecrireDirect(b.page, T, { ...origine, nom_client: 'Version B', version_enregistrement: 2, op_uuid: 'op-b', modifie_le: maintenant });
    const paquetA2 = await exporter(a.page);

    expect(await importer(b.page, paquetA2)).toBe(bilan(0, 0, 0, 1));
    const dialogue = b.page.getByTestId('modal-conflits-sync');
    await dialogue.waitFor(POLL);
    expect(await dialogue.locator('h2').textContent()).toBe('Conflit de synchronisation (1 restant)');
    expect(await b.page.getByTestId('badge-source-conflit').textContent()).toBe('Conflit paquet local (.json)');
    expect(await dialogue.textContent()).toContain('Fiche ex-module1-1');
    const lignes = await dialogue.locator('tbody tr').evaluateAll((trs) =>
      trs.map((tr) => [tr.getAttribute('data-testid'), tr.getAttribute('data-differe'), getComputedStyle(tr.querySelector('td')!).fontWeight]),
    );
    expect(lignes.filter(([, d]) => d === 'oui')).toEqual([['conflit-ligne-nom_client', 'oui', '600']]);
    expect(lignes.length).toBeGreaterThan(5);
    expect(lignes.filter(([, d]) => d === 'non').every(([, , poids]) => poids !== '600')).toBe(true);
    const cellules = await b.page.getByTestId('conflit-ligne-nom_client').locator('td').allTextContents();
    expect(cellules).toEqual(['Version B', 'Version A']);
    await verifierAccessibilite(b.page);

    await b.page.getByTestId('conflit-garder-local').click();
    await dialogue.waitFor({ state: 'detached', ...POLL });
    await expect.poll(() => message(b.page).textContent(), POLL).toBe('Conflit résolu sur ex-module1 (version locale conservée).');
    const resolue = (await fiche(b.page, T, 'ex-module1-1'))!;
    expect(resolue).toMatchObject({ nom_client: 'Version B', version_enregistrement: 3 });
    expect(resolue.op_uuid).toMatch(/^[0-9a-f-]{36}$/);
    const journal = (await lireStore<{ action: string; cible: string; details: string; horodatage: string }>(b.page, 'journal')).sort((x, y) =>
      x.horodatage.localeCompare(y.horodatage),
    );
    expect(journal.at(-1)).toMatchObject({ action: 'CONFLIT_RESOLU_LOCAL', cible: `${T}:ex-module1-1`, details: 'version=3' });

    const paquetB = await exporter(b.page);
    expect(await importer(a.page, paquetB)).toBe(bilan(0, 1, 0, 0));
    expect(await fiche(a.page, T, 'ex-module1-1')).toEqual(resolue);
  });

  it('a deletion on A removes the record on B, and an older package of B does not bring it back', async () => {
    const ancienB = await exporter(b.page);
    await a.page.getByTestId('nav-module1').click();
    await a.page.getByRole('checkbox', { name: 'Sélectionner YQZ-CMP-002' }).check();
    await a.page.getByRole('button', { name: 'Supprimer (1)' }).click();
    await a.page.getByTestId('confirmer-suppression').click();
    await expect.poll(async () => (await lireStore(a.page, T)).length, POLL).toBe((await lireStore(b.page, T)).length - 1);
    const restants = new Set((await lireStore(a.page, T)).map((f) => f.id));
    const id = (await lireStore(b.page, T)).map((f) => f.id as string).find((x) => !restants.has(x))!;
    expect(id).toMatch(/^ex-module1-/);

    await ouvrirEquipe(a.page);
    const paquetA3 = await exporter(a.page);
    expect(await message(a.page).textContent()).toContain('(incluant 1 suppression(s))');
    expect(await importer(b.page, paquetA3)).toBe(bilan(0, 0, 1, 0));
    expect(await fiche(b.page, T, id)).toBeUndefined();

    expect(await importer(a.page, ancienB)).toBe(bilan(0, 0, 0, 0));
    expect(await fiche(a.page, T, id)).toBeUndefined();
  });
});
