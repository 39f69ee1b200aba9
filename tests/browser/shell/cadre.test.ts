// The application frame in Chromium at phone, tablet and desktop widths: what shows and hides,
// the drawers, the back rule, the bottom bar and the on-screen keyboard, rights per role, and the
// theme and display preferences kept per account.
import { describe, expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import { affichageDe, ajouterComptes, initialiser, nouvellePage, seReconnecter, verifierAccessibilite } from '../support/application.test-util';
import { utiliserBanc } from '../support/banc.test-util';

const banc = utiliserBanc();

async function pageInitialisee(largeur: number): Promise<Page> {
  const { page } = await nouvellePage(banc.navigateur, banc.url, largeur);
  await initialiser(page);
  return page;
}

const visible = (page: Page, testid: string) => page.getByTestId(testid).isVisible();
const retour = (page: Page) => page.evaluate(() => window.dispatchEvent(new CustomEvent('quorix-back')));

describe('frame by width', () => {
  // [width, sidebar, bottom bar, menu button, theme button, settings button, publisher chip, fold button]
  it.each([
    [390, false, true, true, false, false, false, false],
    [800, true, false, true, true, true, false, false],
    [1280, true, false, false, true, true, true, true],
  ])('at %i px', async (largeur, laterale, bas, menu, themeVisible, parametres, puce, replier) => {
    const page = await pageInitialisee(largeur);
    try {
      expect(await page.getByRole('complementary', { name: 'Navigation principale' }).isVisible()).toBe(laterale);
      expect(await visible(page, 'barre-navigation-bas')).toBe(bas);
      expect(await visible(page, 'bouton-menu-mobile')).toBe(menu);
      expect(await visible(page, 'bouton-theme')).toBe(themeVisible);
      expect(await visible(page, 'bouton-parametres')).toBe(parametres);
      expect(await page.getByAltText('Logo QUORIX', { exact: true }).isVisible()).toBe(puce);
      expect(await page.getByRole('button', { name: 'Masquer menu' }).isVisible()).toBe(replier);
      expect(await visible(page, 'bouton-verrouiller')).toBe(true);
      expect(await page.getByTestId('logo-app-zod').getAttribute('alt')).toBe('Logo ZOD QUORIX Réclamia Pro');
      expect(await page.getByTestId('titre-app-header').textContent()).toBe('QUORIX Réclamia Pro');
      // The dashboard has no back button and no contextual bar at any width.
      expect(await visible(page, 'btn-retour-header')).toBe(false);
      expect(await affichageDe(page, 'barre-contextuelle-ecran')).toBe('absent');

      // A secondary screen: contextual bar on phones only, header back button on tablets only.
      await page.evaluate(() => window.scrollTo(0, 0));
      if (laterale) await page.getByTestId('nav-aide').click();
      else {
        await page.getByTestId('btn-nav-plus').click();
        await page.getByTestId('drawer-plus').getByRole('button', { name: 'Aide', exact: true }).click();
      }
      await page.getByTestId('ecran-aide').waitFor();
      expect(await visible(page, 'barre-contextuelle-ecran')).toBe(largeur < 640);
      expect(await visible(page, 'btn-retour-header')).toBe(largeur >= 640 && largeur < 1024);
      // "aide" asks for no bottom bar.
      expect(await visible(page, 'barre-navigation-bas')).toBe(false);
      if (largeur < 640) {
        expect(await page.getByTestId('barre-contextuelle-ecran').innerText()).toContain('Aide interactive');
        await page.getByTestId('btn-retour-contextuel').click();
        await page.getByTestId('accueil').waitFor();
      }
    } finally {
      await page.context().close();
    }
  });

  it('at 390 px the bottom bar holds three modules and "Plus", and hides for text fields only', async () => {
    const page = await pageInitialisee(390);
    try {
      const bar = page.getByTestId('barre-navigation-bas');
      expect(await bar.getByRole('button').allInnerTexts()).toEqual(['Campagnes & Devis', 'Tarifs & Marges', 'Supports & Stocks', 'Plus']);
      await page.evaluate(() => {
        const zone = document.querySelector('[data-testid="accueil"]')!;
        zone.insertAdjacentHTML('beforeend', '<input id="essai-texte" aria-label="essai"><input id="essai-case" type="checkbox" aria-label="case">');
      });
      await page.locator('#essai-case').focus();
      expect(await bar.isVisible()).toBe(true);
      await page.locator('#essai-texte').focus();
      expect(await bar.isVisible()).toBe(false);
      expect(await page.evaluate(() => document.documentElement.classList.contains('quorix-kb-open'))).toBe(true);
      await page.locator('#essai-texte').blur();
      await expect.poll(() => bar.isVisible()).toBe(true);
    } finally {
      await page.context().close();
    }
  });

  it('narrowing a desktop window switches to the phone layout and fits the title', async () => {
    const page = await pageInitialisee(1280);
    try {
      expect(await page.evaluate(() => getComputedStyle(document.documentElement).getPropertyValue('--quorix-field-height').trim())).toBe('44px');
      await page.setViewportSize({ width: 320, height: 640 });
      await expect.poll(() => visible(page, 'barre-navigation-bas')).toBe(true);
      expect(await page.getByRole('complementary', { name: 'Navigation principale' }).isVisible()).toBe(false);
      await expect
        .poll(() => page.evaluate(() => getComputedStyle(document.documentElement).getPropertyValue('--quorix-field-height').trim()))
        .toBe('40px');
      const titre = await page.getByTestId('titre-app-header').evaluate((e) => ({
        taille: parseFloat((e as HTMLElement).style.fontSize),
        deborde: e.scrollWidth - e.clientWidth,
      }));
      expect(titre.taille).toBeGreaterThanOrEqual(10);
      expect(titre.taille).toBeLessThan(16.5);
      expect(titre.deborde).toBeLessThanOrEqual(0.5);
      await page.setViewportSize({ width: 1280, height: 800 });
      await expect.poll(() => page.getByTestId('titre-app-header').evaluate((e) => (e as HTMLElement).style.fontSize)).toBe('');
    } finally {
      await page.context().close();
    }
  });
});

describe('drawers and back', () => {
  it('the main drawer lists the sections and back closes it before anything else', async () => {
    const page = await pageInitialisee(800);
    try {
      await page.getByTestId('nav-module2').click();
      await page.getByTestId('bouton-menu-mobile').click();
      const tiroir = page.getByTestId('drawer-modules');
      expect(await tiroir.getAttribute('aria-label')).toBe('Menu principal');
      for (const texte of ['Tableau de bord', 'Paramètres', 'Équipe & Wi-Fi', 'Journal SHA-256', 'Formation', 'Aide interactive', 'À propos', 'Mode sombre', 'Verrouiller la session']) {
        expect(await tiroir.getByRole('button', { name: texte, exact: true }).count()).toBe(1);
      }
      expect(await tiroir.locator('[aria-current="page"]').innerText()).toContain('Grille tarifaire');
      await retour(page);
      expect(await tiroir.count()).toBe(0);
      // The screen did not change: only the drawer closed.
      expect(await page.getByTestId('nav-module2').getAttribute('aria-current')).toBe('page');
      await retour(page);
      await page.getByTestId('accueil').waitFor();
      // Back at the dashboard with an empty history does nothing.
      await retour(page);
      expect(await page.getByTestId('accueil').isVisible()).toBe(true);
    } finally {
      await page.context().close();
    }
  });

  it('the "Plus" drawer and the main drawer close each other; a module item opens its module', async () => {
    const page = await pageInitialisee(390);
    try {
      await page.getByTestId('btn-nav-plus').click();
      const plus = page.getByTestId('drawer-plus');
      expect(await plus.getByRole('button').allInnerTexts()).toEqual([
        expect.stringContaining('Répertoire clients'),
        expect.stringContaining('Caisse agence'),
        'Tableau de bord',
        'Paramètres',
        'Équipe & Wi-Fi',
        'Audit SHA-256',
        'Formation',
        'Aide',
        'À propos',
        'Mode sombre',
        'Verrouiller',
      ]);
      await page.getByTestId('bouton-menu-mobile').click();
      expect(await plus.count()).toBe(0);
      await page.getByTestId('drawer-modules').getByRole('button', { name: /^Caisse agence/ }).click();
      expect(await page.getByTestId('drawer-modules').count()).toBe(0);
      await page.getByTestId('module-module5').waitFor();
    } finally {
      await page.context().close();
    }
  });

  it('module 1 → module 2 → settings, then back, back, back returns through both modules to the dashboard', async () => {
    const page = await pageInitialisee(1280);
    try {
      await page.getByTestId('nav-module1').click();
      await page.getByTestId('nav-module2').click();
      await page.getByTestId('bouton-parametres').click();
      await page.getByTestId('ecran-parametres').waitFor();
      const actif = () => page.locator('.quorix-barre-laterale [aria-current="page"]').getAttribute('data-testid');
      await retour(page);
      expect(await actif()).toBe('nav-module2');
      await retour(page);
      expect(await actif()).toBe('nav-module1');
      await retour(page);
      expect(await actif()).toBe('nav-accueil');
    } finally {
      await page.context().close();
    }
  });
});

describe('module workspace inside the frame', () => {
  it('guards unsaved form changes: stay keeps the form, leave opens the other module; the bottom bar hides in the form', async () => {
    const page = await pageInitialisee(390);
    try {
      await page.getByTestId('barre-navigation-bas').getByRole('button', { name: 'Campagnes & Devis' }).click();
      await page.getByTestId('module-module1').waitFor();
      expect(await visible(page, 'barre-navigation-bas')).toBe(true);
      await page.getByTestId('ajouter-module1').click();
      const client = page.getByTestId('champ-nom_client');
      await client.fill('Boulangerie Mfoa');
      await client.blur();
      // The form view has no bottom bar, with or without the keyboard.
      await expect.poll(() => visible(page, 'barre-navigation-bas')).toBe(false);

      await page.getByTestId('bouton-menu-mobile').click();
      await page.getByTestId('drawer-modules').getByRole('button', { name: /^Grille tarifaire/ }).click();
      const dialogue = page.getByTestId('modal-protection-nav');
      await dialogue.waitFor();
      expect(await dialogue.getAttribute('aria-label')).toBe('Quitter le formulaire en cours');
      expect(await dialogue.innerText()).toContain('Modifications non enregistrées');
      expect(await page.getByTestId('drawer-modules').count()).toBe(0);
      await dialogue.getByRole('button', { name: 'Continuer la saisie' }).click();
      expect(await dialogue.count()).toBe(0);
      expect(await client.inputValue()).toBe('Boulangerie Mfoa');

      // Back while the dialog is open only closes it.
      await page.getByTestId('bouton-menu-mobile').click();
      await page.getByTestId('drawer-modules').getByRole('button', { name: /^Grille tarifaire/ }).click();
      await dialogue.waitFor();
      await retour(page);
      expect(await dialogue.count()).toBe(0);
      expect(await client.inputValue()).toBe('Boulangerie Mfoa');

      await page.getByTestId('bouton-menu-mobile').click();
      await page.getByTestId('drawer-modules').getByRole('button', { name: /^Grille tarifaire/ }).click();
      await dialogue.getByRole('button', { name: 'Quitter sans enregistrer' }).click();
      await page.getByTestId('module-module2').waitFor();
      expect(await visible(page, 'barre-navigation-bas')).toBe(true);
    } finally {
      await page.context().close();
    }
  });

  it('a fresh installation offers the samples; loading them fills the counts and removes the button', async () => {
    const page = await pageInitialisee(1280);
    try {
      expect(await page.getByTestId('kpi-total-fiches').innerText()).toBe('0');
      await page.getByTestId('charger-exemples-accueil').click();
      await expect.poll(() => page.getByTestId('kpi-total-fiches').innerText()).not.toBe('0');
      expect(await page.getByTestId('charger-exemples-accueil').count()).toBe(0);
      const badges = (await page.locator('.quorix-badge').allInnerTexts()).map(Number);
      expect(badges.every((n) => n > 0)).toBe(true);
      expect(badges.reduce((a, b) => a + b, 0)).toBe(Number(await page.getByTestId('kpi-total-fiches').innerText()));
    } finally {
      await page.context().close();
    }
  });

  it('a reader never sees the samples button, even with no records', async () => {
    const { page, contexte } = await nouvellePage(banc.navigateur, banc.url, 1280);
    try {
      await initialiser(page);
      await ajouterComptes(page, [{ identifiant: 'lecteur1', role: 'lecteur', actif: true, pin: '246802' }]);
      expect(await page.getByTestId('charger-exemples-accueil').count()).toBe(1);
      await seReconnecter(page, 'lecteur1', '246802');
      expect(await page.getByTestId('kpi-total-fiches').innerText()).toBe('0');
      expect(await page.getByTestId('charger-exemples-accueil').count()).toBe(0);
    } finally {
      await contexte.close();
    }
  });
});

describe('rights and per-account preferences', () => {
  it('a "gestionnaire" sees neither settings nor team anywhere, but sees the audit journal', async () => {
    const { page, contexte } = await nouvellePage(banc.navigateur, banc.url, 1280);
    try {
      await initialiser(page);
      await ajouterComptes(page, [{ identifiant: 'gerante', role: 'gestionnaire', actif: true, pin: '135790' }]);
      await seReconnecter(page, 'gerante', '135790');
      expect(await page.getByTestId('accueil').innerText()).toContain('(Gestionnaire)');
      expect(await page.getByTestId('bouton-parametres').count()).toBe(0);
      expect(await page.getByTestId('nav-equipe').count()).toBe(0);
      expect(await visible(page, 'nav-journal')).toBe(true);
      await page.setViewportSize({ width: 800, height: 800 });
      await page.getByTestId('bouton-menu-mobile').click();
      const tiroir = page.getByTestId('drawer-modules');
      expect(await tiroir.getByTestId('drawer-parametres').count()).toBe(0);
      expect(await tiroir.getByRole('button', { name: 'Équipe & Wi-Fi' }).count()).toBe(0);
      await tiroir.getByRole('button', { name: 'Journal SHA-256' }).click();
      await page.getByTestId('ecran-journal').waitFor();
      expect(await page.getByTestId('ecran-journal').innerText()).toContain('INITIALISATION');
    } finally {
      await contexte.close();
    }
  });

  it('each account gets its own theme back; before sign-in the last theme of the device applies', async () => {
    const { page, contexte } = await nouvellePage(banc.navigateur, banc.url, 1280);
    const theme = () => page.evaluate(() => document.documentElement.dataset.theme);
    try {
      await initialiser(page);
      await ajouterComptes(page, [{ identifiant: 'awa', role: 'operateur', actif: true, pin: '111111' }]);
      await page.getByTestId('bouton-theme').click();
      expect(await theme()).toBe('sombre');
      await page.getByTestId('bouton-verrouiller').click();
      expect(await theme()).toBe('sombre');
      await page.getByTestId('login-identifiant').selectOption('awa');
      await page.getByTestId('login-pin').fill('111111');
      await page.getByTestId('bouton-deverrouiller').click();
      await page.getByTestId('accueil').waitFor();
      // awa never chose: the device's last theme applies; she picks light.
      expect(await theme()).toBe('sombre');
      await page.getByTestId('bouton-theme').click();
      expect(await theme()).toBe('clair');
      await seReconnecter(page, 'proprietaire', '482913');
      expect(await theme()).toBe('sombre');
      // A restart of the program (a new tab: no session, same storage) shows the theme the
      // device used last, before anyone signs in.
      const autre = await contexte.newPage();
      await autre.goto(banc.url);
      await autre.getByTestId('ecran-connexion').waitFor();
      expect(await autre.evaluate(() => document.documentElement.dataset.theme)).toBe('sombre');
    } finally {
      await contexte.close();
    }
  });

  it('display preferences stored for the phone layout are applied after sign-in', async () => {
    const { page, contexte } = await nouvellePage(banc.navigateur, banc.url, 390);
    try {
      await initialiser(page);
      const id = await page.evaluate(() => sessionStorage.getItem('quorix-session-uid'));
      await page.evaluate((cle) => {
        localStorage.setItem(cle, JSON.stringify({ hauteurChampPx: 80, espacementLibellePx: 0, personnaliseParUtilisateur: true, versionSchema: 2 }));
      }, `quorix-form-affichage-android-${id}`);
      await page.reload();
      await page.getByTestId('accueil').waitFor();
      const jetons = () =>
        page.evaluate(() => [
          document.documentElement.style.getPropertyValue('--quorix-field-height'),
          document.documentElement.style.getPropertyValue('--quorix-label-gap'),
        ]);
      expect(await jetons()).toEqual(['56px', '2px']);
    } finally {
      await contexte.close();
    }
  });
});

describe('accessibility of the dashboard', () => {
  it.each([390, 1280])('no serious or critical violation at %i px, in both themes', async (largeur) => {
    const page = await pageInitialisee(largeur);
    try {
      await verifierAccessibilite(page);
      await page.evaluate(() => window.dispatchEvent(new Event('resize')));
      if (largeur >= 640) await page.getByTestId('bouton-theme').click();
      else {
        await page.getByTestId('btn-nav-plus').click();
        await page.getByTestId('plus-theme').click();
      }
      expect(await page.evaluate(() => document.documentElement.dataset.theme)).toBe('sombre');
      await verifierAccessibilite(page);
    } finally {
      await page.context().close();
    }
  });
});
