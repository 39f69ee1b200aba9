// Every module's list, forms and record sheet at phone, tablet and desktop widths, in the built
// interface: nothing wider than the window, every button whole and within reach, every date and
// number input showing its whole value (a seven-figure amount included), list cells never broken
// inside a word, and on phones the row menu in view and 44 px targets.
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { moduleParId } from '../../../../ui/records/catalogue';
import { utiliserBanc } from '../../support/banc.test-util';
import { mesurerDebords, mesurerListe } from './mesures.test-util';
import { listesCoupees } from '../../support/lisibilite.test-util';
import { ATTENTE, LARGEURS, MODULES, ouvrirApplication, ouvrirVue, type Session } from '../../support/parcours-modules.test-util';

const banc = utiliserBanc();

const SANS_DEBORD = { page: 0, boutons: [], saisies: [] };
const LISTE_SANS_DEFAUT = { motsCoupes: [], badges: [], references: [], menus: [], cibles: [] };

/** The inputs of generated numbers ("DOS-2026-4821"), which must show whole too. */
const numerosGeneres = (moduleId: string) =>
  moduleParId(moduleId)!.champs.filter((c) => c.type === 'texte' && c.auto).map((c) => '#f-' + c.cle);

describe.each(LARGEURS)('at %i px', (largeur) => {
  let s: Session;
  beforeAll(async () => {
    s = await ouvrirApplication(banc.navigateur, banc.url, largeur);
  });
  afterAll(async () => {
    await s?.contexte.close();
    expect(s?.erreurs ?? []).toEqual([]);
  });

  it.each(MODULES)('%s: the list fits, its rows reachable and no word broken', async (moduleId) => {
    await ouvrirVue(s.page, moduleId, 'liste');
    const telephone = largeur < 640;
    // The samples hold the marked records: at least one badge is measured.
    expect(await s.page.getByTestId('liste-' + moduleId).locator('.quorix-badge-exemple').count()).toBeGreaterThan(0);
    expect(await mesurerDebords(s.page)).toEqual(SANS_DEBORD);
    expect(await mesurerListe(s.page, moduleId, telephone)).toEqual(LISTE_SANS_DEFAUT);
    expect(await listesCoupees(s.page, '[data-testid="module-' + moduleId + '"]')).toEqual([]);
    if (telephone) {
      await expect.poll(() => s.page.getByTestId('btn-actions-ligne-' + moduleId).first().isVisible()).toBe(true);
    } else {
      // The last row's "Modifier", whole and clickable where it is (the actions column stays in view).
      const modifier = s.page.getByTestId('modifier-ligne-' + moduleId).last();
      await modifier.click({ trial: true });
      const r = (await modifier.boundingBox())!;
      expect(await modifier.evaluate((b) => b.scrollWidth <= b.clientWidth)).toBe(true);
      expect(r.x + r.width).toBeLessThanOrEqual(largeur);
      // The edge cue follows the hidden columns: on the right until scrolled to the end, then on the left.
      const boite = s.page.locator('.quorix-table-defilement');
      const reperes = () =>
        boite.evaluate((b) => ({
          deborde: b.scrollWidth > b.clientWidth + 1,
          gauche: b.hasAttribute('data-masque-gauche'),
          droite: b.hasAttribute('data-masque-droite'),
        }));
      const avant = await reperes();
      expect(avant).toEqual({ deborde: avant.deborde, gauche: false, droite: avant.deborde });
      if (avant.deborde) {
        await boite.evaluate((b) => b.scrollTo({ left: b.scrollWidth, behavior: 'instant' }));
        await expect.poll(reperes).toEqual({ deborde: true, gauche: true, droite: false });
      }
    }
  });

  it.each(MODULES)('%s: the new form, with seven-figure amounts and every option of its lists, fits', async (moduleId) => {
    await ouvrirVue(s.page, moduleId, 'nouveau');
    for (const champ of moduleParId(moduleId)!.champs) {
      if (champ.type === 'montant') await s.page.getByTestId('champ-' + champ.cle).fill('9999999');
      if (champ.type === 'entier') await s.page.getByTestId('champ-' + champ.cle).fill('1');
    }
    // Leave the last number input so that every amount shows grouped.
    await s.page.locator('.quorix-formulaire h2').click();
    expect(await mesurerDebords(s.page, numerosGeneres(moduleId))).toEqual(SANS_DEBORD);
    // Every option of every list shows whole once chosen, the longest ones included.
    expect(await listesCoupees(s.page, '[data-testid="module-' + moduleId + '"]')).toEqual([]);
  });

  it.each(MODULES)('%s: the edit form fits', async (moduleId) => {
    await ouvrirVue(s.page, moduleId, 'modification');
    expect(await mesurerDebords(s.page, numerosGeneres(moduleId))).toEqual(SANS_DEBORD);
  });

  it.each(MODULES)('%s: the record sheet fits', async (moduleId) => {
    await ouvrirVue(s.page, moduleId, 'fiche');
    expect(await mesurerDebords(s.page)).toEqual(SANS_DEBORD);
  });

  it('wraps a long message inside the screen with its "Fermer" in view', async () => {
    await ouvrirVue(s.page, 'module5', 'fiche');
    await s.page.getByTestId('supprimer-fiche-module5').click();
    await s.page.getByTestId('confirmer-suppression').click();
    const barre = s.page.getByTestId('message-info-module');
    await barre.waitFor(ATTENTE);
    // The longest messages name saved files: a path has no space to wrap at.
    await barre.locator('span').evaluate((e) => {
      e.textContent = 'Fichier enregistré : /home/agence/Documents/QUORIX_Reclamia_Pro/Exports/Caisse_et_resultat_2026-12-14_liste_complete_des_operations.csv';
    });
    expect(await mesurerDebords(s.page)).toEqual(SANS_DEBORD);
    const fermer = (await barre.getByRole('button', { name: 'Fermer' }).boundingBox())!;
    expect(fermer.x + fermer.width).toBeLessThanOrEqual(largeur);
  });
});
