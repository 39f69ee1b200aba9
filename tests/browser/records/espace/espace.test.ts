// The module workspace in Chromium, mounted through a Vite harness on a main device without host
// (real IndexedDB) or as a collaborator device with a fake write handler: lists, search, sort,
// indicators, rights, selection and deletion, the record sheet, the phone list, the form with
// its checks, drafts and guard, and the collaborator write path.
import { afterEach, describe, expect, it } from 'vitest';
import { readFile } from 'node:fs/promises';
import { createRequire } from 'node:module';
import type { BrowserContext, Page } from 'playwright-core';
import { utiliserBanc } from '../../support/banc.test-util';

/** The page's clock: 14 December 2026, morning in Brazzaville. */
const MAINTENANT = new Date('2026-12-14T08:30:00Z');
const AUJOURDHUI = '14/12/2026';
const NOM_M1 = 'Commandes clients, campagnes publicitaires, affichage et règlements';
const NBSP = '\u00A0';
/** The machine is shared: give slow renders time before a poll gives up. */
const POLL = { timeout: 15_000 };

let session: { contexte: BrowserContext; page: Page; erreurs: string[] } | undefined;

const banc = utiliserBanc({ harnais: 'tests/browser/records/espace/harnais' });
afterEach(async () => {
  const s = session;
  session = undefined;
  if (!s) return;
  await s.contexte.close();
  expect(s.erreurs).toEqual([]);
});

interface OptionsHarnais {
  module?: string;
  role?: string;
  formation?: boolean;
  collaborateur?: boolean;
  tables?: Record<string, unknown[]>;
  sansEntrainement?: boolean;
}

interface Ouverture {
  largeur?: number;
  hauteur?: number;
  /** Load the fifteen sample records first (main device). */
  exemples?: boolean;
  /** Records put into the database before mounting (main device). */
  fiches?: Record<string, unknown>[];
}

async function ouvrir(options: OptionsHarnais = {}, o: Ouverture = {}): Promise<Page> {
  const contexte = await banc.navigateur.newContext({
    acceptDownloads: true,
    timezoneId: 'Africa/Brazzaville',
    locale: 'fr-FR',
    viewport: { width: o.largeur ?? 1280, height: o.hauteur ?? 900 },
  });
  const page = await contexte.newPage();
  const erreurs: string[] = [];
  page.on('pageerror', (e) => erreurs.push(e.message));
  session = { contexte, page, erreurs };
  await page.clock.setFixedTime(MAINTENANT);
  await page.goto(banc.url);
  await page.waitForSelector('body[data-pret="oui"]', { state: 'attached' });
  await page.evaluate(
    async ({ options, exemples, fiches }) => {
      const h = window.harnais;
      if (exemples) await h.genererExemples('proprietaire');
      if (fiches.length > 0) await h.db.mettreEntrees('campagnes_comm', fiches);
      h.monter(options);
    },
    { options, exemples: o.exemples ?? !options.collaborateur, fiches: o.fiches ?? [] },
  );
  await chargee(page, options.module ?? 'module1');
  return page;
}

async function chargee(page: Page, module = 'module1') {
  await page.getByTestId('module-' + module).waitFor();
  await page.getByText('Chargement des données locales...').waitFor({ state: 'detached' });
}

/** The record rows shown in the list (full or phone table). */
const lignes = (page: Page, module = 'module1') => page.getByTestId('liste-' + module).locator('[data-id]:not([hidden])');
const titres = (page: Page, module = 'module1') => page.getByTestId('liste-' + module).getByRole('columnheader');
const message = (page: Page) => page.getByTestId('message-info-module');
const compte = (page: Page) => page.locator('.quorix-espace-compte');

/** The texts of one column (1 = first list column) of the full table, "EXEMPLE " for a sample badge. */
function colonne(page: Page, n: number, module = 'module1'): Promise<string[]> {
  return lignes(page, module)
    .locator(`[role="cell"]:nth-child(${n + 1})`)
    .evaluateAll((tds) =>
      tds.map((td) => {
        const badge = td.querySelector('.quorix-badge-exemple');
        const copie = td.cloneNode(true) as Element;
        copie.querySelector('.quorix-badge-exemple')?.remove();
        const texte = copie.textContent ?? '';
        return (badge ? badge.textContent + ' ' : '') + texte.replace(/[ \t\r\n]+/g, ' ').trim();
      }),
    );
}

async function indicateurs(page: Page): Promise<Record<string, string>> {
  const cartes = await page.locator('.quorix-indicateur').evaluateAll((els) =>
    els.map((e) => [e.querySelector('.quorix-indicateur-libelle')!.textContent!, e.querySelector('.quorix-indicateur-valeur')!.textContent!]),
  );
  return Object.fromEntries(cartes);
}

async function stockees(page: Page, table = 'campagnes_comm'): Promise<Record<string, unknown>[]> {
  return page.evaluate((t) => window.harnais.db.lireFiches(t as 'campagnes_comm'), table);
}

/** Fills the required fields of a new module 1 form. */
async function remplirModule1(page: Page, client = 'Pharmacie du Centre') {
  await page.getByTestId('champ-nom_client').fill(client);
  await page.getByTestId('champ-intitule_campagne').fill('Vitrine de Noël');
  await page.getByTestId('champ-quantite').fill('2');
  await page.getByTestId('champ-prix_unitaire').fill('50 000');
  await page.getByTestId('champ-montant_verse').fill('20000');
}

/** Raises the shell's cancelable back request; true when the workspace consumed it. */
function retourCadre(page: Page): Promise<boolean> {
  return page.evaluate(() => {
    const e = new Event('quorix-back-module', { cancelable: true });
    window.dispatchEvent(e);
    return e.defaultPrevented;
  });
}

describe('list', () => {
  it('computes the indicators on samples alone, then ignores them once a real record exists, and says so', async () => {
    const page = await ouvrir();
    const base = page.getByTestId('base-indicateurs-module1');
    await expect.poll(() => lignes(page).count(), POLL).toBe(3);
    expect(await compte(page).innerText()).toBe('3 éléments (exemples)');
    expect(await base.innerText()).toBe('Indicateurs : exemples');
    expect(await indicateurs(page)).toEqual({
      'Total total facture': `750${NBSP}000 FCFA`,
      'Reste à recouvrer': `140${NBSP}000 FCFA`,
      'Campagnes & Devis (Brief reçu / Devis)': '0',
      'Total campagnes & devis': '3',
    });

    await page.getByTestId('ajouter-module1').click();
    await remplirModule1(page);
    await page.getByTestId('bouton-enregistrer').click();
    await expect.poll(() => message(page).innerText(), POLL).toContain('Enregistrement créé avec succès.');
    await expect.poll(() => lignes(page).count(), POLL).toBe(4);
    expect(await compte(page).innerText()).toBe('4 éléments');
    // The samples are still listed, but left out of the figures: the cards say it.
    expect(await base.innerText()).toBe('Indicateurs : hors exemples');
    expect(await page.locator('.quorix-indicateur').first().getAttribute('aria-describedby')).toBe('base-indicateurs-module1');
    expect(await indicateurs(page)).toEqual({
      'Total total facture': `100${NBSP}000 FCFA`,
      'Reste à recouvrer': `80${NBSP}000 FCFA`,
      'Campagnes & Devis (Brief reçu / Devis)': '1',
      'Total campagnes & devis': '1',
    });
    // The indicators follow the search: a search showing only samples computes on them again.
    await page.getByTestId('recherche-module1').fill('palmier');
    await expect.poll(() => indicateurs(page).then((i) => i['Total total facture']), POLL).toBe(`145${NBSP}000 FCFA`);
    expect(await compte(page).innerText()).toBe('1 élément (exemples)');
    expect(await base.innerText()).toBe('Indicateurs : exemples');
    // A search showing only the real record: nothing to say.
    await page.getByTestId('recherche-module1').fill('DOS-2026');
    await expect.poll(() => base.count(), POLL).toBe(0);
    expect(await page.evaluate(() => window.harnais.rapports.donneesModifiees)).toBe(1);
  });

  it('searches without accents or case, in plain values and in the sample flag', async () => {
    const page = await ouvrir({}, {
      fiches: [{ id: 'reel', numero_dossier: 'DOS-2026-0001', nom_client: 'Garage Central', date_commande: '01/12/2026', montant_total: 350000, modifie_le: '2026-12-01T00:00:00.000Z', est_exemple: false }],
    });
    const recherche = page.getByTestId('recherche-module1');
    expect(await recherche.getAttribute('placeholder')).toBe('Rechercher…');
    expect(await recherche.getAttribute('aria-label')).toBe('Rechercher dans ' + NOM_M1);

    await recherche.fill('etoile');
    await expect.poll(() => colonne(page, 3), POLL).toEqual(['Supermarché Étoile Plus (Poto-Poto)']);
    await recherche.fill('TRUE');
    await expect.poll(() => colonne(page, 1), POLL).toEqual(['EXEMPLE YQZ-CMP-001', 'EXEMPLE YQZ-CMP-002', 'EXEMPLE YQZ-CMP-003']);
    await recherche.fill('350 000');
    await page.getByText('Aucun résultat ne correspond à votre recherche ou à vos filtres.').waitFor();
    await recherche.fill('350000');
    // The default sort puts the real record of 01/12/2026 first.
    await expect.poll(() => colonne(page, 1), POLL).toEqual(['DOS-2026-0001', 'EXEMPLE YQZ-CMP-001']);

    await page.getByTestId('filtre-module1').selectOption('Livrée & Soldée');
    await page.getByRole('button', { name: 'Effacer les filtres' }).click();
    await expect.poll(() => lignes(page).count(), POLL).toBe(4);
    expect(await recherche.inputValue()).toBe('');
    expect(await page.getByTestId('filtre-module1').inputValue()).toBe('TOUS');
  });

  it('sorts module 1 dates by day, month and year, and flips on a second click', async () => {
    const page = await ouvrir({}, {
      fiches: [{ id: 'dec', numero_dossier: 'DOS-DEC', date_commande: '05/12/2026', nom_client: 'Zénith', montant_total: 1000, modifie_le: '2026-01-01T00:00:00.000Z' }],
    });
    const titre = titres(page).nth(2);
    expect(await titre.innerText()).toBe('Date commande [Z-A]');
    await expect.poll(() => colonne(page, 2), POLL).toEqual(['05/12/2026', '28/11/2026', '27/11/2026', '25/11/2026']);
    await titre.getByRole('button').click();
    expect(await titre.innerText()).toBe('Date commande [A-Z]');
    await expect.poll(() => colonne(page, 2), POLL).toEqual(['25/11/2026', '27/11/2026', '28/11/2026', '05/12/2026']);
    // Money sorts numerically, text in French order.
    await page.getByRole('button', { name: /^Total facture/ }).click();
    await expect.poll(() => colonne(page, 5), POLL).toEqual([`1${NBSP}000 FCFA`, `145${NBSP}000 FCFA`, `255${NBSP}000 FCFA`, `350${NBSP}000 FCFA`]);
    await page.getByRole('button', { name: /^Client \/ PME/ }).click();
    await expect.poll(() => colonne(page, 3).then((c) => c.map((s) => s.slice(0, 6))), POLL).toEqual(['Boulan', 'Cliniq', 'Superm', 'Zénith']);
    // Default alignment: references and dates centred, money right, names left.
    const alignements = await lignes(page).first().getByRole('cell').evaluateAll((tds) => tds.map((td) => getComputedStyle(td).textAlign));
    expect(alignements.slice(1, 7)).toEqual(['center', 'center', 'left', 'left', 'right', 'right']);
  });

  it('deletes the whole selection, records hidden by the filter included', async () => {
    const page = await ouvrir();
    await page.getByRole('checkbox', { name: 'Sélectionner YQZ-CMP-001' }).check();
    await page.getByRole('checkbox', { name: 'Sélectionner YQZ-CMP-002' }).check();
    await page.getByTestId('filtre-module1').selectOption('En diffusion / Terrain');
    await expect.poll(() => lignes(page).count(), POLL).toBe(1);
    await page.getByRole('button', { name: 'Supprimer (2)' }).click();
    const dialogue = page.getByRole('dialog', { name: 'Confirmer la suppression' });
    expect(await dialogue.innerText()).toContain(
      'Voulez-vous supprimer définitivement 2 élément(s) sélectionné(s) ? Cette opération est enregistrée dans le journal d\'audit SHA-256.',
    );
    await page.getByTestId('confirmer-suppression').click();
    await expect.poll(() => message(page).innerText(), POLL).toContain('2 élément(s) supprimé(s) définitivement.');
    expect((await stockees(page)).map((f) => f.id)).toEqual(['ex-module1-3']);
    await page.getByTestId('filtre-module1').selectOption('TOUS');
    await expect.poll(() => colonne(page, 1), POLL).toEqual(['EXEMPLE YQZ-CMP-003']);
    expect(await page.getByRole('button', { name: /^Supprimer \(/ }).count()).toBe(0);
    expect(await page.evaluate(() => window.harnais.rapports.donneesModifiees)).toBe(1);
  });

  it('selects every visible record from the header box and clears them again', async () => {
    const page = await ouvrir();
    const tout = page.getByRole('checkbox', { name: 'Tout sélectionner' });
    await page.getByTestId('recherche-module1').fill('livr');
    await expect.poll(() => lignes(page).count(), POLL).toBe(2);
    await tout.check();
    await page.getByRole('button', { name: 'Supprimer (2)' }).waitFor();
    await page.getByTestId('recherche-module1').fill('');
    expect(await tout.isChecked()).toBe(false);
    await tout.check();
    await page.getByRole('button', { name: 'Supprimer (3)' }).waitFor();
    await tout.uncheck();
    expect(await page.getByRole('button', { name: /^Supprimer \(/ }).count()).toBe(0);
  });

  it('shows the empty module with its first-record button, and remembers each module list', async () => {
    const page = await ouvrir({}, { exemples: false });
    expect(await page.getByText('Aucun élément enregistré dans ' + NOM_M1 + '.').count()).toBe(1);
    expect(await compte(page).innerText()).toBe('0 élément');
    await page.evaluate(() => window.harnais.genererExemples('proprietaire'));
    await page.evaluate(() => window.harnais.changer({ module: 'module2' }));
    await chargee(page, 'module2');
    await page.getByTestId('recherche-module2').fill('pack');
    await page.getByRole('button', { name: /^Code offre/ }).click();
    await page.evaluate(() => window.harnais.changer({ module: 'module1' }));
    await chargee(page);
    expect(await page.getByTestId('recherche-module1').inputValue()).toBe('');
    await page.evaluate(() => window.harnais.changer({ module: 'module2' }));
    await chargee(page, 'module2');
    expect(await page.getByTestId('recherche-module2').inputValue()).toBe('pack');
    expect(await titres(page, 'module2').nth(1).innerText()).toBe('Code offre [Z-A]');
  });
});

describe('list position', () => {
  const nombreuses = Array.from({ length: 80 }, (_, i) => ({
    id: `f-${String(i).padStart(2, '0')}`,
    numero_dossier: `DOS-2026-${String(i).padStart(4, '0')}`,
    date_commande: '01/12/2026',
    nom_client: `Client ${i}`,
    modifie_le: `2026-12-01T00:00:${String(i).padStart(2, '0')}.000Z`,
  }));

  /** Scrolls like a user: the list only learns the position from the scroll event, a frame later. */
  async function defilerVers(page: Page, haut: number): Promise<void> {
    await page.evaluate(
      (y) =>
        new Promise<void>((ok) => {
          window.addEventListener('scroll', () => ok(), { once: true });
          window.scrollTo(0, y);
        }),
      haut,
    );
    expect(await page.evaluate(() => window.scrollY)).toBe(haut);
  }

  it('comes back to the list where it was left, from the sheet and from another module', async () => {
    const page = await ouvrir({}, { exemples: false, fiches: nombreuses, hauteur: 600 });
    await defilerVers(page, 1500);
    const ligne = page.getByRole('row', { name: /DOS-2026-0050/ });
    await ligne.getByRole('button', { name: 'Ouvrir' }).click();
    await page.getByTestId('fiche-module1').waitFor();
    expect(await page.evaluate(() => window.scrollY)).toBe(0);
    await page.getByRole('button', { name: 'Retour à la liste' }).click();
    await expect.poll(() => page.evaluate(() => window.scrollY), POLL).toBe(1500);
    // Left without scrolling again: the restored position is the one remembered.
    await page.evaluate(() => window.harnais.changer({ module: 'module2' }));
    await chargee(page, 'module2');
    await page.evaluate(() => window.harnais.changer({ module: 'module1' }));
    await chargee(page);
    await expect.poll(() => page.evaluate(() => window.scrollY), POLL).toBe(1500);

    await defilerVers(page, 900);
    await page.evaluate(() => window.harnais.changer({ module: 'module2' }));
    await chargee(page, 'module2');
    await page.evaluate(() => window.scrollTo(0, 0));
    await page.evaluate(() => window.harnais.changer({ module: 'module1' }));
    await chargee(page);
    await expect.poll(() => page.evaluate(() => window.scrollY), POLL).toBe(900);
  });
});

describe('rights', () => {
  it('lets a reader only read: no "+", no edit, no delete, a read-only count line', async () => {
    const page = await ouvrir({ role: 'lecteur' });
    expect(await compte(page).innerText()).toBe('3 éléments (exemples) · Lecture seule');
    expect(await page.getByTestId('ajouter-module1').count()).toBe(0);
    expect(await page.getByTestId('modifier-ligne-module1').count()).toBe(0);
    expect(await page.getByTestId('csv-import-module1').count()).toBe(0);
    await page.getByRole('checkbox', { name: 'Sélectionner YQZ-CMP-001' }).check();
    expect(await page.getByRole('button', { name: /^Supprimer/ }).count()).toBe(0);
    await lignes(page).first().getByRole('button', { name: 'Ouvrir' }).click();
    await page.getByTestId('fiche-module1').waitFor();
    expect(await page.getByTestId('modifier-fiche-module1').count()).toBe(0);
    expect(await page.getByTestId('supprimer-fiche-module1').count()).toBe(0);
  });

  it('lets an operator write but delete nowhere', async () => {
    const page = await ouvrir({ role: 'operateur' });
    expect(await compte(page).innerText()).toBe('3 éléments (exemples)');
    expect(await page.getByTestId('ajouter-module1').count()).toBe(1);
    expect(await page.getByTestId('modifier-ligne-module1').count()).toBe(3);
    await page.getByRole('checkbox', { name: 'Sélectionner YQZ-CMP-002' }).check();
    expect(await page.getByRole('button', { name: /^Supprimer/ }).count()).toBe(0);
    await lignes(page).first().getByRole('button', { name: 'Ouvrir' }).click();
    expect(await page.getByTestId('modifier-fiche-module1').count()).toBe(1);
    expect(await page.getByTestId('supprimer-fiche-module1').count()).toBe(0);
    await page.setViewportSize({ width: 390, height: 800 });
    await page.getByTestId('btn-fermer-vue-module').click();
    await page.getByTestId('btn-actions-ligne-module1').first().click();
    const menu = page.getByTestId('menu-actions-ligne-module1');
    // The document buttons come with the lazily loaded document views (already there in a session).
    await expect.poll(() => menu.getByRole('button').allInnerTexts(), POLL).toEqual([
      'Retour',
      'Fermer',
      'Ouvrir la fiche détaillée',
      "Modifier l'enregistrement",
      'Consulter / PDF A4 interne',
      'Imprimer A4',
    ]);
  });

  it('treats an unknown role as a reader and a missing one as the owner', async () => {
    const page = await ouvrir({ role: 'inconnu' });
    expect(await compte(page).innerText()).toContain(' · Lecture seule');
    await page.evaluate(() => window.harnais.changer({ role: undefined }));
    expect(await compte(page).innerText()).toBe('3 éléments (exemples)');
    await page.getByRole('checkbox', { name: 'Sélectionner YQZ-CMP-001' }).check();
    await page.getByRole('button', { name: 'Supprimer (1)' }).waitFor();
  });
});

describe('record sheet', () => {
  it('shows every field, then deletes the record and returns to the list', async () => {
    const page = await ouvrir();
    await lignes(page).first().getByRole('button', { name: 'Ouvrir' }).click();
    const fiche = page.getByTestId('fiche-module1');
    expect(await fiche.locator('h2').innerText()).toBe('Fiche Campagne / Devis — YQZ-CMP-001');
    expect(await fiche.getByText('Version 1').count()).toBe(1);
    expect(await fiche.locator('.quorix-badge').first().innerText()).toBe('En diffusion / Terrain');
    const elements = await fiche.locator('.quorix-fiche-element').evaluateAll((els) =>
      els.map((e) => [e.querySelector('dt')!.textContent, e.querySelector('dd')!.textContent, e.classList.contains('quorix-fiche-large')]),
    );
    expect(elements).toContainEqual(['Prix unitaire (FCFA)', `175${NBSP}000 FCFA`, false]);
    expect(elements).toContainEqual(['Solde à payer (FCFA)', `140${NBSP}000 FCFA`, false]);
    expect(elements).toContainEqual(['Client / PME', 'Supermarché Étoile Plus (Poto-Poto)', true]);
    expect(elements).toContainEqual(['Unités / Mois', '2', false]);
    expect(elements).toHaveLength(14);
    expect(await page.getByTestId('barre-contextuelle-module').innerText()).toContain('Fiche · Campagne / Devis');
    // The view is reported by an effect after the sheet is painted.
    await expect.poll(() => page.evaluate(() => window.harnais.rapports.vues.at(-1)), POLL).toBe('fiche|Fiche — Campagne / Devis');

    await page.getByTestId('supprimer-fiche-module1').click();
    expect(await page.getByRole('dialog').innerText()).toContain('supprimer définitivement cette fiche (Campagne / Devis) ?');
    await page.getByTestId('confirmer-suppression').click();
    await page.getByTestId('liste-module1').waitFor();
    await expect.poll(() => colonne(page, 1), POLL).toEqual(['EXEMPLE YQZ-CMP-002', 'EXEMPLE YQZ-CMP-003']);
    expect(await message(page).innerText()).toContain('1 élément(s) supprimé(s) définitivement.');
    await message(page).getByRole('button', { name: 'Fermer' }).click();
    expect(await message(page).count()).toBe(0);
  });

  it('closes through the back request, the delete dialog first', async () => {
    const page = await ouvrir();
    await lignes(page).nth(1).getByRole('button', { name: 'Ouvrir' }).click();
    await page.getByTestId('supprimer-fiche-module1').click();
    expect(await retourCadre(page)).toBe(true);
    expect(await page.getByRole('dialog').count()).toBe(0);
    await page.getByTestId('fiche-module1').waitFor();
    expect(await retourCadre(page)).toBe(true);
    await page.getByTestId('liste-module1').waitFor();
    expect(await retourCadre(page)).toBe(false);
    // The view is reported by an effect after the list is painted.
    await expect.poll(() => page.evaluate(() => window.harnais.rapports.vues.at(-1)), POLL).toBe('liste|' + 'Commandes clients, campagnes publicitaires, affichage et règlements');
  });
});

describe('phone list', () => {
  it('shows three short columns, the totals row and the row menu', async () => {
    const page = await ouvrir({}, { largeur: 390, hauteur: 800 });
    const tete = await titres(page).allInnerTexts();
    expect(tete.map((t) => t.trim())).toEqual(['', 'Réf.', 'Date ▼', 'Total facture', '⋮']);
    expect(await page.getByTestId('ligne-totaux-module1').innerText()).toMatch(new RegExp(`Total \\(3\\)\\s+750${NBSP}000 FCFA`));
    // Under the reference, whose job it is: the client, on one line, whole in its title.
    const reference = lignes(page).first().getByRole('cell').nth(1);
    expect(await reference.innerText()).toMatch(/^EX\s*YQZ-CMP-001\s*Supermarché/);
    const nom = reference.locator('.quorix-nom-ligne');
    expect(await nom.getAttribute('title')).toBe('Supermarché Étoile Plus (Poto-Poto)');
    const [hauteurLigne, hauteurNom, largeurNom, largeurTexte] = await nom.evaluate((e) => [
      parseFloat(getComputedStyle(e).lineHeight),
      e.getBoundingClientRect().height,
      e.clientWidth,
      e.scrollWidth,
    ]);
    expect(hauteurNom).toBeLessThan(hauteurLigne * 1.5);
    // Too long for the column at 390 px: cut with "…", not wrapped.
    expect(largeurTexte).toBeGreaterThan(largeurNom);
    expect(await nom.evaluate((e) => getComputedStyle(e).textOverflow)).toBe('ellipsis');
    await page.getByTestId('recherche-module1').fill('palmier');
    await expect.poll(() => page.getByTestId('ligne-totaux-module1').innerText(), POLL).toMatch(new RegExp(`Total \\(1\\)\\s+145${NBSP}000 FCFA`));
    await page.getByTestId('recherche-module1').fill('');

    await page.getByRole('button', { name: 'Actions pour YQZ-CMP-002' }).click();
    const menu = page.getByTestId('menu-actions-ligne-module1');
    expect(await menu.locator('h2').innerText()).toBe('YQZ-CMP-002');
    // The document buttons come with the lazily loaded document views (already there in a session).
    await expect.poll(() => menu.getByRole('button').allInnerTexts(), POLL).toEqual([
      'Retour',
      'Fermer',
      'Ouvrir la fiche détaillée',
      "Modifier l'enregistrement",
      'Consulter / PDF A4 interne',
      'Imprimer A4',
      'Supprimer',
    ]);
    // A tap outside the sheet closes it.
    await page.mouse.click(195, 20);
    expect(await menu.count()).toBe(0);
    await page.getByRole('button', { name: 'Actions pour YQZ-CMP-002' }).click();
    await menu.getByRole('button', { name: 'Supprimer' }).click();
    expect(await page.getByRole('dialog', { name: 'Confirmer la suppression' }).innerText()).toContain('définitivement YQZ-CMP-002 ?');
    await page.getByRole('button', { name: 'Annuler' }).click();
    // A tap on a cell opens the sheet; there is no "Retour à la liste" on phones.
    await lignes(page).nth(2).getByRole('cell').nth(2).click();
    expect(await page.getByTestId('fiche-module1').locator('h2').innerText()).toBe('Fiche Campagne / Devis — YQZ-CMP-003');
    expect(await page.getByRole('button', { name: 'Retour à la liste' }).count()).toBe(0);
  });

  it('cash book: the balance instead of a sum of receipts and spending, and each operation named under its reference', async () => {
    const page = await ouvrir({ module: 'module5' }, { largeur: 390, hauteur: 800 });
    await expect.poll(() => lignes(page, 'module5').count(), POLL).toBe(3);
    const totaux = page.getByTestId('ligne-totaux-module5');
    // 210 000 and 255 000 received, 58 000 spent on printing.
    expect(await totaux.innerText()).toMatch(new RegExp(`^\\s*Solde \\(3\\)\\s+407${NBSP}000 FCFA\\s*$`));
    expect(await indicateurs(page)).toMatchObject({
      'Total montant': `523${NBSP}000 FCFA`,
      Encaissements: `465${NBSP}000 FCFA`,
      Décaissements: `58${NBSP}000 FCFA`,
      Solde: `407${NBSP}000 FCFA`,
    });
    const noms = await lignes(page, 'module5').locator('.quorix-nom-ligne').evaluateAll((els) => els.map((e) => e.getAttribute('title')));
    expect(noms.sort()).toEqual([
      'Acompte 60 % Animation Supermarché Étoile Plus',
      'Règlement trimestriel Social Media Clinique Sourire Royal',
      'Tirage 2 000 flyers A5 quadri + 2 bâches vinyle (Congo Print)',
    ]);
    // The three columns stay as they are.
    expect((await titres(page, 'module5').allInnerTexts()).map((t) => t.trim())).toEqual(['', 'Réf.', 'Date ▼', 'Montant', '⋮']);
    // Only the spending left: the balance goes below zero.
    await page.getByTestId('recherche-module5').fill('flyers');
    await expect.poll(() => totaux.innerText(), POLL).toMatch(new RegExp(`Solde \\(1\\)\\s+-58${NBSP}000 FCFA`));
  });
});

describe('record form', () => {
  it('opens a new module 1 form with its generated number, today and the first options', async () => {
    const page = await ouvrir();
    await page.getByTestId('ajouter-module1').click();
    expect(await page.locator('.quorix-formulaire h2').innerText()).toBe('Enregistrer — Campagne / Devis');
    expect(await page.getByTestId('champ-numero_dossier').inputValue()).toMatch(/^DOS-2026-\d{4}$/);
    expect(await page.getByTestId('champ-date_commande').inputValue()).toBe(AUJOURDHUI);
    expect(await page.getByTestId('champ-date_livraison').inputValue()).toBe(AUJOURDHUI);
    expect(await page.getByTestId('champ-type_prestation').inputValue()).toBe('Conception graphique & Identité');
    expect(await page.getByTestId('champ-statut').inputValue()).toBe('Brief reçu / Devis');
    expect(await page.getByTestId('champ-nom_client').inputValue()).toBe('');
    expect(await page.getByTestId('champ-quantite').inputValue()).toBe('');
    expect(await page.locator('#f-nom_client').getAttribute('aria-describedby')).toBe('hint-nom_client');
    expect(await page.locator('#hint-nom_client').innerText()).toBe('Renseigner : client / pme');
    expect(await page.locator('label[for="f-prix_unitaire"]').innerText()).toBe('Prix unitaire (FCFA) *');
    expect(await page.getByTestId('champ-type_prestation').locator('option').first().innerText()).toBe('Sélectionner...');
    await expect.poll(() => page.evaluate(() => window.harnais.rapports.vues.at(-1)), POLL).toBe('formulaire|Nouveau — Campagne / Devis');

    // Computed fields follow every change; amounts show grouped when the input is left.
    await page.getByTestId('champ-quantite').fill('3');
    await page.getByTestId('champ-prix_unitaire').fill('85 000');
    await page.getByTestId('champ-montant_verse').fill('100000');
    await page.getByTestId('champ-nom_client').click();
    expect(await page.getByTestId('champ-montant_total').inputValue()).toBe(`255${NBSP}000 FCFA`);
    expect(await page.getByTestId('champ-reste_a_payer').inputValue()).toBe(`155${NBSP}000 FCFA`);
    expect(await page.getByTestId('champ-prix_unitaire').inputValue()).toBe('85\u202F000');
    await page.getByTestId('champ-prix_unitaire').focus();
    expect(await page.getByTestId('champ-prix_unitaire').inputValue()).toBe('85000');
  });

  it('reads amounts as typed: shown back in full once left, what is not an amount refused by name, nothing saved wrong', async () => {
    const page = await ouvrir();
    await page.getByTestId('ajouter-module1').click();
    await remplirModule1(page);
    const prix = page.getByTestId('champ-prix_unitaire');
    // Typed as a user does: the field clicked, its text selected, the keys typed.
    const taper = async (texte: string) => {
      await prix.click();
      await page.keyboard.press('ControlOrMeta+a');
      await page.keyboard.type(texte);
    };
    for (const [tape, montre, total] of [
      ['150 000,50', '150\u202F000,5', `300${NBSP}001 FCFA`],
      ['175 000 FCFA', '175\u202F000', `350${NBSP}000 FCFA`],
      ['1.234,56', '1\u202F234,56', `2${NBSP}469 FCFA`],
    ] as const) {
      await taper(tape);
      // While typing, the text stays as typed.
      expect(await prix.inputValue()).toBe(tape);
      await page.getByTestId('champ-nom_client').click();
      expect(await prix.inputValue()).toBe(montre);
      expect(await page.getByTestId('champ-montant_total').inputValue()).toBe(total);
    }
    for (const [tape, message] of [
      ['15O 000', "Prix unitaire : « 15O 000 » n'est pas un montant."],
      ['25 000 x 3', "Prix unitaire : « 25 000 x 3 » n'est pas un montant."],
      ['1,000', 'Prix unitaire : « 1,000 » est ambigu (1 000 ou 1 ?) : séparez les milliers par une espace.'],
    ] as const) {
      await taper(tape);
      await page.getByTestId('champ-nom_client').click();
      // Left as typed, with its reason at once.
      expect(await prix.inputValue()).toBe(tape);
      expect(await page.getByTestId('erreur-prix_unitaire').innerText()).toBe(message);
      await page.getByTestId('bouton-enregistrer').click();
      expect(await page.getByTestId('erreur-prix_unitaire').innerText()).toBe(message);
    }
    expect((await stockees(page)).length).toBe(3);
    await taper('150 000,50');
    await page.getByTestId('champ-date_livraison').fill('5/1/27');
    await page.getByTestId('bouton-enregistrer').click();
    await expect.poll(async () => (await stockees(page)).length, POLL).toBe(4);
    const nouvelle = (await stockees(page)).find((f) => f.nom_client === 'Pharmacie du Centre');
    expect(nouvelle).toMatchObject({ prix_unitaire: 150000.5, montant_total: 300001, date_livraison: '05/01/2027' });
  });

  it('shows the checks under their fields with the full labels, clears each as it is put right, and saves nothing', async () => {
    const page = await ouvrir();
    await page.getByTestId('ajouter-module1').click();
    await remplirModule1(page);
    await page.getByTestId('champ-nom_client').fill('');
    await page.getByTestId('champ-date_livraison').fill('31/02/2026');
    // Typed key by key: a leading minus sign stays visible while the value still reads as empty.
    await page.getByTestId('champ-montant_verse').click();
    await page.keyboard.press('ControlOrMeta+a');
    await page.keyboard.type('-');
    expect(await page.getByTestId('champ-montant_verse').inputValue()).toBe('-');
    await page.keyboard.type('5 000');
    await page.getByTestId('bouton-enregistrer').click();
    await page.getByTestId('erreur-nom_client').waitFor();
    expect(await page.getByTestId('erreur-nom_client').innerText()).toBe('Le champ « Client / PME » est obligatoire.');
    expect(await page.getByTestId('erreur-montant_verse').innerText()).toBe('Le champ « Acompte reçu » ne peut pas être négatif.');
    expect(await page.getByTestId('erreur-date-date_livraison').innerText()).toBe("La date 31/02/2026 n'existe pas dans le calendrier.");
    expect(await page.locator('#f-nom_client').getAttribute('aria-invalid')).toBe('true');
    expect((await stockees(page)).length).toBe(3);

    // An error goes as soon as its field is put right; the others stay until they are.
    await page.getByTestId('champ-nom_client').fill('Pharmacie du Plateau');
    expect(await page.getByTestId('erreur-nom_client').count()).toBe(0);
    expect(await page.locator('#f-nom_client').getAttribute('aria-invalid')).toBeNull();
    expect(await page.getByTestId('erreur-montant_verse').count()).toBe(1);
    await page.getByTestId('champ-date_livraison').fill('28/02/2026');
    await expect.poll(() => page.getByTestId('erreur-date-date_livraison').innerText(), POLL).toBe('');
    // Emptied again, the client gets no error before the next save, which brings it back.
    await page.getByTestId('champ-nom_client').fill('');
    expect(await page.getByTestId('erreur-nom_client').count()).toBe(0);
    await page.getByTestId('bouton-enregistrer').click();
    await page.getByTestId('erreur-nom_client').waitFor();
    expect(await page.getByTestId('erreur-montant_verse').count()).toBe(1);
    expect((await stockees(page)).length).toBe(3);
  });

  it('suggests the clients already recorded while "Client / PME" is typed, and still takes a new name', async () => {
    const reelle = (id: string, table: string, valeurs: Record<string, unknown>) => ({ id, modifie_le: `2026-12-0${id.slice(-1)}T08:00:00.000Z`, est_exemple: false, est_formation: false, ...valeurs });
    const page = await ouvrir({}, { fiches: [reelle('c1', 'campagnes_comm', { numero_dossier: 'DOS-1', nom_client: 'PHARMACIE DU PLATEAU' }), reelle('c2', 'campagnes_comm', { numero_dossier: 'DOS-2', nom_client: 'Garage Moderne' })] });
    await page.evaluate(async (annuaire) => {
      await window.harnais.db.mettreEntrees('clients_prestataires', annuaire);
    }, [reelle('a1', 'clients_prestataires', { nom_complet: 'Pharmacie du Plateau' }), reelle('a2', 'clients_prestataires', { nom_complet: 'Pharmacie Centrale' })]);
    await page.getByTestId('ajouter-module1').click();
    const client = page.getByTestId('champ-nom_client');
    const liste = page.getByTestId('suggestions-nom_client');
    const proposes = () => liste.getByRole('option').allInnerTexts();

    // The directory's spellings, the latest recorded first; the campaign written in capitals is the
    // same client as the directory's; samples are not clients.
    await client.pressSequentially('phar');
    await expect.poll(proposes, POLL).toEqual(['Pharmacie Centrale', 'Pharmacie du Plateau']);
    expect(await client.getAttribute('aria-expanded')).toBe('true');
    await client.fill('étoile');
    await expect.poll(() => liste.isVisible(), POLL).toBe(false);
    await client.fill('');
    await client.pressSequentially('gar');
    await expect.poll(proposes, POLL).toEqual(['Garage Moderne']);

    // Arrows and Enter take a name without submitting the form.
    await client.fill('');
    await client.pressSequentially('pharmacie');
    await expect.poll(proposes, POLL).toHaveLength(2);
    await client.press('ArrowDown');
    await client.press('ArrowDown');
    expect(await client.getAttribute('aria-activedescendant')).toBe('suggestions-nom_client-1');
    await client.press('Enter');
    expect(await client.inputValue()).toBe('Pharmacie du Plateau');
    expect(await liste.isVisible()).toBe(false);
    expect(await page.getByTestId('bouton-enregistrer').isVisible()).toBe(true);

    // Escape closes the list, not the form; a tap takes a name.
    await client.fill('');
    await client.pressSequentially('plat');
    await expect.poll(proposes, POLL).toEqual(['Pharmacie du Plateau']);
    await client.press('Escape');
    expect(await liste.isVisible()).toBe(false);
    expect(await page.getByTestId('bouton-enregistrer').isVisible()).toBe(true);
    await client.press('ArrowDown');
    await liste.getByRole('option', { name: 'Pharmacie du Plateau' }).click();
    expect(await client.inputValue()).toBe('Pharmacie du Plateau');

    // A client nobody has recorded yet is saved as typed.
    await remplirModule1(page, 'Imprimerie Nouvelle Aube');
    expect(await liste.isVisible()).toBe(false);
    await page.getByTestId('bouton-enregistrer').click();
    await expect.poll(() => message(page).innerText(), POLL).toContain('Enregistrement créé avec succès.');
    expect((await stockees(page)).map((f) => f.nom_client)).toContain('Imprimerie Nouvelle Aube');
  });

  it('restores the draft of an abandoned new form, and forgets it once saved', async () => {
    const page = await ouvrir();
    await page.getByTestId('ajouter-module1').click();
    const numero = await page.getByTestId('champ-numero_dossier').inputValue();
    await page.getByTestId('champ-nom_client').fill('Boutique Élégance');
    await page.getByTestId('champ-quantite').fill('4');
    await page.getByTestId('champ-statut').selectOption('Création en cours');
    await expect.poll(() => page.evaluate(() => window.harnais.rapports.dirty.at(-1)), POLL).toBe(true);

    await page.getByTestId('btn-fermer-vue-module').click();
    const dialogue = page.getByTestId('modal-protection-saisie');
    expect(await dialogue.innerText()).toContain(
      'Vous avez commencé à renseigner ce formulaire. Souhaitez-vous enregistrer avant de quitter ou abandonner vos modifications ?',
    );
    await page.getByTestId('btn-continuer-saisie').click();
    expect(await dialogue.count()).toBe(0);
    expect(await page.getByTestId('champ-nom_client').inputValue()).toBe('Boutique Élégance');
    await page.getByTestId('btn-retour-vue-module').click();
    await page.getByTestId('btn-abandonner-saisie').click();
    await page.getByTestId('liste-module1').waitFor();
    await expect.poll(() => page.evaluate(() => window.harnais.rapports.dirty.at(-1)), POLL).toBe(false);
    expect((await stockees(page)).length).toBe(3);

    await page.getByTestId('ajouter-module1').click();
    expect(await page.getByTestId('champ-numero_dossier').inputValue()).toBe(numero);
    expect(await page.getByTestId('champ-nom_client').inputValue()).toBe('Boutique Élégance');
    expect(await page.getByTestId('champ-quantite').inputValue()).toBe('4');
    expect(await page.getByTestId('champ-statut').inputValue()).toBe('Création en cours');
    expect(await page.evaluate(() => JSON.parse(localStorage.getItem('quorix-draft-module1-op') ?? '{}').nom_client)).toBe('Boutique Élégance');

    await remplirModule1(page, 'Boutique Élégance');
    await page.getByTestId('bouton-enregistrer').click();
    await expect.poll(() => message(page).innerText(), POLL).toContain('Enregistrement créé avec succès.');
    expect(await page.evaluate(() => localStorage.getItem('quorix-draft-module1-op'))).toBeNull();
    await page.getByTestId('ajouter-module1').click();
    expect(await page.getByTestId('champ-nom_client').inputValue()).toBe('');
  });

  it('makes an edited sample a real record, which survives the erasure of samples', async () => {
    const page = await ouvrir();
    await lignes(page).first().getByTestId('modifier-ligne-module1').click();
    expect(await page.locator('.quorix-formulaire h2').innerText()).toBe('Modifier — Campagne / Devis');
    expect(await page.getByTestId('bouton-enregistrer').innerText()).toBe('Mettre à jour');
    await page.getByTestId('champ-quantite').fill('4');
    await page.getByTestId('bouton-enregistrer').click();
    await expect.poll(() => message(page).innerText(), POLL).toContain('Modifications enregistrées.');
    await expect.poll(() => colonne(page, 1), POLL).toEqual(['YQZ-CMP-001', 'EXEMPLE YQZ-CMP-002', 'EXEMPLE YQZ-CMP-003']);
    const edite = (await stockees(page)).find((f) => f.id === 'ex-module1-1');
    expect(edite).toMatchObject({ est_exemple: false, version_enregistrement: 2, quantite: 4, montant_total: 700000, reste_a_payer: 490000 });

    await page.evaluate(() => window.harnais.effacerExemples('proprietaire'));
    expect((await stockees(page)).map((f) => f.id)).toEqual(['ex-module1-1']);
  });

  it('writes one record when save is clicked twice quickly', async () => {
    const page = await ouvrir();
    await page.getByTestId('ajouter-module1').click();
    await remplirModule1(page, 'Double clic');
    await page.getByTestId('bouton-enregistrer').dblclick();
    await expect.poll(() => message(page).innerText(), POLL).toContain('Enregistrement créé avec succès.');
    expect((await stockees(page)).filter((f) => f.nom_client === 'Double clic')).toHaveLength(1);
  });

  it('guards the back request: dialog first, then the form, and saves from the dialog', async () => {
    const page = await ouvrir();
    await page.getByTestId('ajouter-module1').click();
    expect(await retourCadre(page)).toBe(true);
    await page.getByTestId('liste-module1').waitFor();

    await page.getByTestId('ajouter-module1').click();
    await remplirModule1(page, 'Par la boîte de dialogue');
    expect(await retourCadre(page)).toBe(true);
    await page.getByTestId('modal-protection-saisie').waitFor();
    expect(await retourCadre(page)).toBe(true);
    expect(await page.getByTestId('modal-protection-saisie').count()).toBe(0);
    await page.getByTestId('bouton-enregistrer').waitFor();
    await page.getByTestId('btn-retour-vue-module').click();
    await page.getByTestId('btn-enregistrer-quitter').click();
    await page.getByTestId('liste-module1').waitFor();
    expect((await stockees(page)).filter((f) => f.nom_client === 'Par la boîte de dialogue')).toHaveLength(1);
  });

  it('offers training on a new form and keeps practice records and drafts apart', async () => {
    const page = await ouvrir();
    await page.getByTestId('ajouter-module1').click();
    await page.getByRole('button', { name: "S'entraîner sur ce formulaire" }).click();
    expect(await page.evaluate(() => window.harnais.rapports.entrainer)).toEqual(['module1']);

    await page.evaluate(() => window.harnais.changer({ formation: true }));
    await page.getByText('Aucun élément enregistré dans ' + NOM_M1 + '.').waitFor();
    await page.getByRole('button', { name: 'Créer le premier élément' }).click();
    expect(await page.getByRole('button', { name: "S'entraîner sur ce formulaire" }).count()).toBe(0);
    await page.getByTestId('champ-nom_client').fill('Pratique');
    expect(await page.evaluate(() => localStorage.getItem('quorix-draft-module1-form'))).toContain('Pratique');
    expect(await page.evaluate(() => localStorage.getItem('quorix-draft-module1-op'))).toBeNull();
    await remplirModule1(page, 'Pratique');
    await page.getByTestId('bouton-enregistrer').click();
    await expect.poll(() => lignes(page).count(), POLL).toBe(1);
    expect((await stockees(page)).find((f) => f.nom_client === 'Pratique')).toMatchObject({ est_formation: true });

    await page.evaluate(() => window.harnais.changer({ formation: false }));
    await expect.poll(() => lignes(page).count(), POLL).toBe(3);
  });
});

describe('collaborator device', () => {
  /** The main device's snapshot: module 1 samples, one of them at version 3. */
  async function tablesInstantane(): Promise<Record<string, unknown[]>> {
    const page = await banc.navigateur.newPage();
    try {
      await page.goto(banc.url);
      await page.waitForSelector('body[data-pret="oui"]', { state: 'attached' });
      return await page.evaluate(async () => {
        const { db } = window.harnais;
        await db.supprimerBase();
        await window.harnais.genererExemples('proprietaire');
        const fiches = await db.lireFiches('campagnes_comm');
        fiches[0]!.version_enregistrement = 3;
        fiches.push({ ...fiches[1]!, id: 'pratique', est_formation: true });
        await db.supprimerBase();
        return { campagnes_comm: fiches };
      });
    } finally {
      await page.close();
    }
  }

  it('sends an edit as a mutation and shows the refreshed snapshot', async () => {
    const tables = await tablesInstantane();
    const page = await ouvrir({ collaborateur: true, tables });
    await expect.poll(() => lignes(page).count(), POLL).toBe(3);
    await page.getByRole('row', { name: /YQZ-CMP-001/ }).getByTestId('modifier-ligne-module1').click();
    await page.getByTestId('champ-nom_client').fill('Étoile Plus rénové');
    await page.getByTestId('bouton-enregistrer').click();
    await expect.poll(() => message(page).innerText(), POLL).toContain('Modifications enregistrées.');
    const mutations = await page.evaluate(() => window.harnais.rapports.mutations);
    expect(mutations).toHaveLength(1);
    expect(mutations[0]).toMatchObject({ type: 'upsert', table: 'campagnes_comm', base_version: 3 });
    expect(mutations[0]!.record).toMatchObject({ id: 'ex-module1-1', version_enregistrement: 4, nom_client: 'Étoile Plus rénové', est_exemple: false, est_formation: false });
    await expect.poll(() => colonne(page, 3), POLL).toContain('Étoile Plus rénové');
    expect(await page.evaluate(() => window.harnais.db.lireFiches('campagnes_comm'))).toEqual([]);
  });

  it('follows a new version of the open record in the sheet, and keeps showing one that disappeared', async () => {
    const tables = await tablesInstantane();
    const page = await ouvrir({ collaborateur: true, tables });
    await page.getByRole('row', { name: /YQZ-CMP-002/ }).getByRole('button', { name: 'Ouvrir' }).click();
    const fiche = page.getByTestId('fiche-module1');
    expect(await fiche.getByText('Version 1').count()).toBe(1);
    const liste = tables.campagnes_comm as Record<string, unknown>[];
    const nouvelle = liste.map((f) => (f.id === 'ex-module1-2' ? { ...f, nom_client: 'Clinique renommée', version_enregistrement: 2 } : f));
    await page.evaluate((t) => window.harnais.changer({ tables: { campagnes_comm: t } }), nouvelle);
    await expect.poll(() => fiche.getByText('Clinique renommée').count(), POLL).toBe(1);
    expect(await fiche.getByText('Version 2').count()).toBe(1);
    await page.evaluate((t) => window.harnais.changer({ tables: { campagnes_comm: t } }), nouvelle.filter((f) => f.id !== 'ex-module1-2'));
    await page.getByTestId('btn-fermer-vue-module').click();
    await expect.poll(() => lignes(page).count(), POLL).toBe(2);
    expect(await fiche.count()).toBe(0);
  });

  it('keeps the form open on a refusal and closes it on a conflict', async () => {
    const page = await ouvrir({ collaborateur: true, tables: await tablesInstantane() });
    await page.evaluate(() => window.harnais.repondre('refus'));
    await page.getByTestId('ajouter-module1').click();
    await remplirModule1(page);
    await page.getByTestId('bouton-enregistrer').click();
    await expect.poll(() => message(page).innerText(), POLL).toContain('Action refusée pour votre rôle.');
    expect(await page.getByTestId('champ-nom_client').inputValue()).toBe('Pharmacie du Centre');

    await page.evaluate(() => window.harnais.repondre('conflit'));
    await page.getByTestId('bouton-enregistrer').click();
    await expect.poll(() => message(page).innerText(), POLL).toContain('Conflit de version détecté (HTTP 409) : choisissez la version à conserver.');
    await page.getByTestId('liste-module1').waitFor();
    await expect.poll(() => page.evaluate(() => window.harnais.rapports.dirty.at(-1)), POLL).toBe(false);
    // Both attempts of the same form carried the same operation id.
    const ops = await page.evaluate(() => window.harnais.rapports.mutations.map((m) => m.record?.op_uuid));
    expect(new Set(ops).size).toBe(1);
  });

  it('reports an offline write as a success and shows it at once', async () => {
    const page = await ouvrir({ collaborateur: true, tables: await tablesInstantane() });
    await page.evaluate(() => window.harnais.repondre('horsligne'));
    await page.getByTestId('ajouter-module1').click();
    await remplirModule1(page, 'Hors ligne SARL');
    await page.getByTestId('bouton-enregistrer').click();
    await expect.poll(() => message(page).innerText(), POLL).toContain('Hors ligne : opération mise en brouillon local');
    await expect.poll(() => colonne(page, 3), POLL).toContain('Hors ligne SARL');
  });

  it('deletes one mutation per id and stops at the first refusal', async () => {
    const page = await ouvrir({ collaborateur: true, tables: await tablesInstantane() });
    await page.evaluate(() => window.harnais.repondre('refus-au-deuxieme'));
    await page.getByRole('checkbox', { name: 'Tout sélectionner' }).check();
    await page.getByRole('button', { name: 'Supprimer (3)' }).click();
    await page.getByTestId('confirmer-suppression').click();
    await expect.poll(() => message(page).innerText(), POLL).toContain("Suppression refusée par l'appareil maître.");
    const mutations = await page.evaluate(() => window.harnais.rapports.mutations);
    expect(mutations.map((m) => [m.type, m.table])).toEqual([
      ['delete', 'campagnes_comm'],
      ['delete', 'campagnes_comm'],
    ]);
    expect(await page.getByRole('dialog').count()).toBe(0);
  });
});

describe('tools', () => {
  it('exports the visible list as a download and re-imports it through the preview, updating instead of doubling', async () => {
    const page = await ouvrir();
    const [telechargement] = await Promise.all([page.waitForEvent('download'), page.getByTestId('csv-export-module1').click()]);
    expect(telechargement.suggestedFilename()).toBe('module1-14-12-2026.csv');
    await expect.poll(() => message(page).innerText(), POLL).toContain('3 ligne(s) CSV exportée(s).');
    const chemin = await telechargement.path();
    const octets = await readFile(chemin);
    const texte = octets.toString('utf8');
    expect(texte.startsWith('\uFEFFN° devis / dossier;Date commande;')).toBe(true);
    expect(texte.split('\r\n')).toHaveLength(4);

    // The same records come back as already there: updated, never doubled.
    await page.getByTestId('csv-import-module1').setInputFiles({ name: 'retour.csv', mimeType: 'text/csv', buffer: octets });
    const apercu = page.getByTestId('apercu-import');
    await expect.poll(() => apercu.getByTestId('apercu-resume').innerText(), POLL).toContain('3 déjà présente(s)');
    expect(await page.getByTestId('confirmer-import').isDisabled()).toBe(true);
    await apercu.getByTestId('apercu-mettre-a-jour').check();
    await page.getByTestId('confirmer-import').click();
    await expect.poll(() => message(page).innerText(), POLL).toContain('Import terminé : 0 fiche(s) créée(s), 3 mise(s) à jour.');
    expect(await lignes(page).count()).toBe(3);
    expect(await compte(page).innerText()).toBe('3 éléments');
    expect(await page.evaluate(() => window.harnais.rapports.donneesModifiees)).toBe(1);
    // The same file can be chosen again at once.
    await page.getByTestId('csv-import-module1').setInputFiles({ name: 'retour.csv', mimeType: 'text/csv', buffer: octets });
    await expect.poll(() => page.getByTestId('apercu-import').count(), POLL).toBe(1);
  });

  it('disables the export of an empty list and closes the phone drawer on a choice or a back request', async () => {
    const page = await ouvrir({}, { largeur: 390, hauteur: 800 });
    expect(await page.getByTestId('csv-export-module1').count()).toBe(0);
    await page.getByTestId('btn-outils-mobile').click();
    expect(await page.getByTestId('csv-export-module1').isEnabled()).toBe(true);
    expect(await retourCadre(page)).toBe(true);
    expect(await page.getByTestId('csv-export-module1').count()).toBe(0);
    await page.getByTestId('btn-outils-mobile').click();
    await Promise.all([page.waitForEvent('download'), page.getByTestId('csv-export-module1').click()]);
    expect(await page.getByTestId('csv-export-module1').count()).toBe(0);
    await page.getByTestId('recherche-module1').fill('rien de tel');
    await page.getByTestId('btn-outils-mobile').click();
    expect(await page.getByTestId('csv-export-module1').isDisabled()).toBe(true);
  });

  it('opens WhatsApp with the record summary from the sheet, and forgets the message in the next view', async () => {
    const page = await ouvrir();
    // The machine is offline: the link's page is answered locally and its address kept.
    const adresses: string[] = [];
    await page.context().route(/wa\.me|whatsapp/, (route) => {
      adresses.push(route.request().url());
      return route.fulfill({ status: 200, contentType: 'text/html', body: '<p>WhatsApp</p>' });
    });
    await lignes(page).nth(1).getByRole('button', { name: 'Ouvrir' }).click();
    await page.getByRole('button', { name: 'WhatsApp' }).click();
    await expect.poll(() => adresses.length, POLL).toBe(1);
    const adresse = decodeURIComponent(adresses[0]!);
    expect(adresse).toContain('*Agence Test — Campagne / Devis*');
    expect(adresse).toContain(`- Total facture : 255${NBSP}000 FCFA`);
    await expect.poll(() => message(page).innerText(), POLL).toContain('WhatsApp ouvert avec le récapitulatif de la fiche.');
    // A message belongs to its view: the form opened next starts without the sheet's message.
    await page.getByTestId('modifier-fiche-module1').click();
    await page.getByTestId('bouton-enregistrer').waitFor();
    expect(await message(page).count()).toBe(0);
  });
});

describe('accessibility', () => {
  /**
   * Five axe runs, each seconds long on a loaded machine: the test's own time and its waits are
   * sized for that, so a slow run still reaches every assertion.
   */
  const DUREE_AXE = 240_000;
  const ATTENTE = { timeout: 60_000 };

  async function violations(page: Page): Promise<string[]> {
    return page.evaluate(async () => {
      const axe = (window as unknown as { axe: { run: (c: unknown) => Promise<{ violations: { id: string; nodes: { target: string[] }[] }[] }> } }).axe;
      const r = await axe.run({ include: [['[data-testid^="module-"]']] });
      return r.violations.map((v) => `${v.id} ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`);
    });
  }

  it.each([
    ['wide', 1280],
    ['phone', 390],
  ])('passes the axe rules in the list, the sheet, the form with its errors and the dialogs (%s)', async (_, largeur) => {
    const page = await ouvrir({}, { largeur, hauteur: 800 });
    await page.addScriptTag({ path: createRequire(import.meta.url).resolve('axe-core/axe.min.js') });
    expect(await violations(page)).toEqual([]);
    await page.getByRole('checkbox', { name: 'Sélectionner YQZ-CMP-001' }).check();
    await page.getByRole('button', { name: 'Supprimer (1)' }).click();
    expect(await violations(page)).toEqual([]);
    await page.getByRole('button', { name: 'Annuler' }).click();
    await lignes(page).first().getByRole('cell').nth(2).click();
    if (largeur > 640) await lignes(page).first().getByRole('button', { name: 'Ouvrir' }).click();
    await page.getByTestId('fiche-module1').waitFor(ATTENTE);
    expect(await violations(page)).toEqual([]);
    await page.getByTestId('modifier-fiche-module1').click();
    await page.getByTestId('champ-nom_client').fill('');
    await page.getByTestId('bouton-enregistrer').click();
    await page.getByTestId('erreur-nom_client').waitFor(ATTENTE);
    expect(await violations(page)).toEqual([]);
    await page.getByTestId('btn-fermer-vue-module').click();
    await page.getByTestId('modal-protection-saisie').waitFor(ATTENTE);
    expect(await violations(page)).toEqual([]);
  }, DUREE_AXE);
});
