// Every module's forms and record sheet at phone, tablet and desktop widths, in the built
// interface: nothing wider than the window, every button whole and within reach, every date and
// number input showing its whole value (a seven-figure amount included).
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { Browser } from 'playwright-core';
import { moduleParId } from '../../../ui/records/catalogue';
import { lancerChromium } from '../support/chromium';
import { servirDossier, type ServeurStatique } from '../support/serveur-statique';
import { mesurerDebords } from './mesures';
import { LARGEURS, MODULES, ouvrirApplication, ouvrirVue, type Session } from './parcours';

let serveur: ServeurStatique;
let navigateur: Browser;

beforeAll(async () => {
  [serveur, navigateur] = await Promise.all([servirDossier(), lancerChromium()]);
});
afterAll(async () => {
  await navigateur?.close();
  await serveur?.fermer();
});

const SANS_DEBORD = { page: 0, boutons: [], saisies: [] };

/** The inputs of generated numbers ("DOS-2026-4821"), which must show whole too. */
const numerosGeneres = (moduleId: string) =>
  moduleParId(moduleId)!.champs.filter((c) => c.type === 'texte' && c.auto).map((c) => '#f-' + c.cle);

describe.each(LARGEURS)('at %i px', (largeur) => {
  let s: Session;
  beforeAll(async () => {
    s = await ouvrirApplication(navigateur, serveur.url, largeur);
  });
  afterAll(async () => {
    await s?.contexte.close();
    expect(s?.erreurs ?? []).toEqual([]);
  });

  it.each(MODULES)('%s: the new form, with seven-figure amounts, fits', async (moduleId) => {
    await ouvrirVue(s.page, moduleId, 'nouveau');
    for (const champ of moduleParId(moduleId)!.champs) {
      if (champ.type === 'montant') await s.page.getByTestId('champ-' + champ.cle).fill('9999999');
      if (champ.type === 'entier') await s.page.getByTestId('champ-' + champ.cle).fill('1');
    }
    // Leave the last number input so that every amount shows grouped.
    await s.page.locator('.quorix-formulaire h2').click();
    expect(await mesurerDebords(s.page, numerosGeneres(moduleId))).toEqual(SANS_DEBORD);
  });

  it.each(MODULES)('%s: the edit form fits', async (moduleId) => {
    await ouvrirVue(s.page, moduleId, 'modification');
    expect(await mesurerDebords(s.page, numerosGeneres(moduleId))).toEqual(SANS_DEBORD);
  });

  it.each(MODULES)('%s: the record sheet fits', async (moduleId) => {
    await ouvrirVue(s.page, moduleId, 'fiche');
    expect(await mesurerDebords(s.page)).toEqual(SANS_DEBORD);
  });
});
