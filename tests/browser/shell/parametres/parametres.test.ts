// The settings screen in Chromium: identity saved and journaled across a reload, the three image
// imports (PNG, WebP re-encoded as PNG, a renamed text file refused), the rights, the sliders'
// units and reset, and accessibility of settings, help and about.
import { describe, expect, it, vi } from 'vitest';
import type { Page } from 'playwright-core';
import { utiliserBanc } from '../../support/banc.test-util';
import { ajouterComptes, initialiser, lireStore, nouvellePage, seReconnecter, verifierAccessibilite } from '../../support/application.test-util';
import { imageCanvas } from '../../support/images-pdf.test-util';
import { estDansLaFenetre, listesCoupees, motsCoupesDesBoutons } from '../../support/lisibilite.test-util';

const banc = utiliserBanc();
// The shared machine is slow: every test here drives several screens.
vi.setConfig({ testTimeout: 120_000 });

async function parametres(largeur = 1280): Promise<Page> {
  const { page } = await nouvellePage(banc.navigateur, banc.url, largeur);
  await initialiser(page);
  await ouvrirParametres(page);
  return page;
}

async function ouvrirParametres(page: Page): Promise<void> {
  if (await page.getByTestId('bouton-parametres').isVisible()) await page.getByTestId('bouton-parametres').click();
  else {
    await page.getByTestId('bouton-menu-mobile').click();
    await page.getByTestId('drawer-parametres').click();
  }
  await page.getByTestId('ecran-parametres').waitFor();
}

const message = (page: Page) => page.getByTestId('message-parametres').innerText();
const structureStockee = async (page: Page) =>
  (await lireStore<{ cle: string; valeur: Record<string, unknown> }>(page, 'parametres')).find((e) => e.cle === 'structure')?.valeur;

describe('identity', () => {
  it('choosing Gabon and saving survives a reload, with its journal entry', async () => {
    const page = await parametres();
    try {
      await page.getByTestId('param-nom-org').fill('Agence Lumière Libreville');
      await page.getByTestId('param-pays').selectOption('GA');
      expect(await page.getByTestId('param-mentions').inputValue()).toBe('Gabon\nDevise : FCFA (XAF)');
      await page.getByTestId('btn-sauver-structure').click();
      await expect.poll(() => message(page)).toContain('Identité et préférences documentaires enregistrées.');

      await page.reload();
      await page.getByTestId('accueil').waitFor();
      expect(await page.getByTestId('accueil').innerText()).toContain('Tableau de bord — Agence Lumière Libreville');
      expect(await page.getByTestId('accueil').innerText()).toContain('Gabon · FCFA');
      await ouvrirParametres(page);
      expect(await page.getByTestId('param-nom-org').inputValue()).toBe('Agence Lumière Libreville');
      expect(await page.getByTestId('param-pays').inputValue()).toBe('GA');
      const journal = await lireStore<{ action: string; cible: string; details: string; utilisateur: string }>(page, 'journal');
      expect(journal.filter((e) => e.action === 'MAJ_PARAMETRES').map((e) => [e.utilisateur, e.cible, e.details])).toEqual([
        ['proprietaire', 'structure', 'Agence Lumière Libreville'],
      ]);
    } finally {
      await page.context().close();
    }
  });

  it('imports a PNG and a WebP logo as PNG, refuses a renamed text file, and "Retour au manuscrit" keeps the logo', async () => {
    const page = await parametres();
    try {
      const importer = (cle: string, nom: string, mimeType: string, buffer: Buffer) =>
        page.getByTestId(`import-${cle}`).setInputFiles({ name: nom, mimeType, buffer });

      await importer('logo', 'logo.png', 'image/png', await imageCanvas(page, 'image/png'));
      await expect.poll(() => message(page)).toContain('Visuel importé et activé pour vos documents A4.');
      expect(await page.getByAltText('Aperçu logo').isVisible()).toBe(true);
      expect(await page.getByTestId('case-logo').isChecked()).toBe(true);
      expect(String((await structureStockee(page))?.logoDataUrl)).toMatch(/^data:image\/png;base64,iVBORw0KGgo/);

      // A WebP signature: stored re-encoded as PNG, so the PDF builder never meets WebP.
      const webp = await imageCanvas(page, 'image/webp', 640, 320);
      expect(webp.subarray(8, 12).toString()).toBe('WEBP');
      await page.getByTestId('btn-sauver-structure').click();
      await importer('signature', 'signature.webp', 'image/webp', webp);
      await expect.poll(async () => String((await structureStockee(page))?.signatureDataUrl ?? '')).toMatch(/^data:image\/png;base64,iVBORw0KGgo/);
      expect(await page.getByTestId('case-signature').isChecked()).toBe(true);

      // A text file named like an image: refused, and nothing changes.
      const avant = await structureStockee(page);
      await importer('cachet', 'cachet.png', 'image/png', Buffer.from('Ceci est un texte, pas une image.\n'));
      await expect.poll(() => message(page)).toBe('Impossible de charger ce fichier image.\nFermer');
      expect(await page.getByAltText('Aperçu cachet').count()).toBe(0);
      expect(await structureStockee(page)).toEqual(avant);

      await page.getByRole('button', { name: 'Retour au manuscrit' }).click();
      await expect.poll(() => message(page)).toContain('Retour au manuscrit activé : vos documents laissent un espace libre pour signature manuelle.');
      const apres = await structureStockee(page);
      expect([apres?.afficherLogo, apres?.apposerSignature, apres?.apposerCachet, !!apres?.signatureDataUrl]).toEqual([true, false, false, true]);
      // Unticking keeps the image.
      await page.getByTestId('case-logo').uncheck();
      await expect.poll(async () => (await structureStockee(page))?.afficherLogo).toBe(false);
      expect(await page.getByAltText('Aperçu logo').isVisible()).toBe(true);
    } finally {
      await page.context().close();
    }
  });

  it('a "gestionnaire" never reaches the settings', async () => {
    const { page, contexte } = await nouvellePage(banc.navigateur, banc.url, 1280);
    try {
      await initialiser(page);
      await ajouterComptes(page, [{ identifiant: 'gerante', role: 'gestionnaire', actif: true, pin: '135790' }]);
      await seReconnecter(page, 'gerante', '135790');
      expect(await page.getByTestId('bouton-parametres').count()).toBe(0);
      await page.getByTestId('nav-aide').click();
      await page.getByTestId('ecran-aide').waitFor();
      expect(await page.getByTestId('ecran-parametres').count()).toBe(0);
    } finally {
      await contexte.close();
    }
  });
});

describe('display preferences', () => {
  it.each([
    [390, 'dp', 'Rétablir par défaut (40 dp / 2 dp)', [40, 2]],
    [1280, 'px', 'Rétablir les valeurs par défaut', [44, 8]],
  ])('at %i px the sliders read "%s" and reset to the layout defaults', async (largeur, unite, reset, [h, e]) => {
    const page = await parametres(largeur);
    try {
      const hauteur = page.getByTestId('slider-hauteur-champs');
      await hauteur.fill('52');
      await page.getByTestId('slider-espacement-libelle').fill('12');
      expect(await page.getByText(`Hauteur (52 ${unite})`).isVisible()).toBe(true);
      expect(await page.getByText(`Écart libellé (12 ${unite})`).isVisible()).toBe(true);
      const racine = () => page.evaluate(() => [document.documentElement.style.getPropertyValue('--quorix-field-height'), document.documentElement.style.getPropertyValue('--quorix-label-gap')]);
      expect(await racine()).toEqual(['52px', '12px']);
      expect(await page.getByTestId('apercu-reglages-form').innerText()).toContain('Aperçu immédiat (mémorisé pour votre compte)');

      await page.getByTestId('btn-reset-reglages-form').click();
      expect(await page.getByTestId('btn-reset-reglages-form').innerText()).toBe(reset);
      expect(await racine()).toEqual([`${h}px`, `${e}px`]);
      expect(await page.getByText(`Hauteur (${h} ${unite})`).isVisible()).toBe(true);
      expect(await hauteur.inputValue()).toBe(String(h));
    } finally {
      await page.context().close();
    }
  });

  it('at 390 px a message from the bottom of the screen shows under its card, in view, read out, and goes with the screen', async () => {
    const page = await parametres(390);
    try {
      const rubrique = page.locator('.quorix-param-rubrique').filter({ has: page.locator('#param-rubrique-affichage') });
      // The live region is there before any message, so that the message is read out.
      expect(await rubrique.locator('[role="status"]').count()).toBe(1);
      const bouton = page.getByTestId('btn-generer-exemples');
      await bouton.scrollIntoViewIfNeeded();
      await bouton.click();
      await expect.poll(() => message(page)).toContain('15 exemples créés.');
      expect(await rubrique.getByTestId('message-parametres').count()).toBe(1);
      expect(await estDansLaFenetre(page, '[data-testid="message-parametres"]')).toBe(true);
      // A long message wraps, its "Fermer" whole.
      await page.getByTestId('message-parametres').locator('span').evaluate((e) => {
        e.textContent = 'Sauvegarde chiffrée AES-256-GCM créée. Fichier enregistré dans : /home/agence/Documents/QUORIX_Reclamia_Pro/yqz-sauvegarde-1796094618699.quorix.json';
      });
      expect(await motsCoupesDesBoutons(page, '[data-testid="ecran-parametres"]')).toEqual([]);

      // A message from the top card shows under that card.
      await page.getByTestId('btn-sauver-structure').click();
      await expect.poll(() => message(page)).toContain('Identité et préférences documentaires enregistrées.');
      expect(await page.locator('.quorix-param-rubrique').first().getByTestId('message-parametres').count()).toBe(1);
      expect(await estDansLaFenetre(page, '[data-testid="message-parametres"]')).toBe(true);

      // Leaving the screen takes the message away.
      await page.getByTestId('btn-retour-contextuel').click();
      await page.getByTestId('accueil').waitFor();
      await ouvrirParametres(page);
      expect(await page.getByTestId('message-parametres').count()).toBe(0);
    } finally {
      await page.context().close();
    }
  });

  it('samples: generated and erased from the settings with their counts', async () => {
    const page = await parametres();
    try {
      await page.getByTestId('btn-generer-exemples').click();
      await expect.poll(() => message(page)).toContain('15 exemples créés.');
      await page.getByTestId('btn-effacer-exemples').click();
      await expect.poll(() => message(page)).toContain('15 exemples supprimés (vos fiches réelles sont préservées).');
      await page.getByRole('button', { name: 'Fermer' }).click();
      expect(await page.getByTestId('message-parametres').count()).toBe(0);
    } finally {
      await page.context().close();
    }
  });
});

describe('help and about', () => {
  it('help opens on "Prise en main", shows a module guide and opens the module', async () => {
    const page = await parametres();
    try {
      await page.getByTestId('nav-aide').click();
      const aide = page.getByTestId('ecran-aide');
      expect(await aide.innerText()).toContain('1. Travail 100 % hors ligne et données locales');
      expect(await aide.innerText()).toContain('Assistance WhatsApp : +242 06 555 01 00');
      await page.getByTestId('onglet-aide-module4').click();
      const carte = await page.getByTestId('aide-module4').innerText();
      expect(carte).toContain('Module : Répertoire clients PME');
      expect(carte).toContain('Renseignez les champs obligatoires : Code contact, Entreprise ou nom, Profil');
      await page.getByRole('button', { name: /^Ouvrir Répertoire clients/ }).click();
      await page.getByTestId('module-module4').waitFor();
      await page.getByTestId('nav-aide').click();
      expect(await page.getByTestId('onglet-aide-demarrage').getAttribute('aria-pressed')).toBe('true');
      await page.getByRole('button', { name: 'Ouvrir la Formation' }).click();
      await page.getByTestId('ecran-formation').waitFor();
    } finally {
      await page.context().close();
    }
  });

  it('about shows the product, version and publisher', async () => {
    const page = await parametres();
    try {
      await page.getByTestId('nav-apropos').click();
      const texte = (await page.getByTestId('ecran-apropos').textContent()) ?? '';
      for (const attendu of ['À propos — QUORIX Réclamia Pro', 'Version publique 1.0.1', 'Version publique : 1.0.1', 'Assistance officielle QUORIX (WhatsApp) : +242 06 555 01 00', 'Portail officiel : https://pass.quorix.com/', 'Éditeur officiel', 'POUR QUORIX']) {
        expect(texte).toContain(attendu);
      }
      expect(await page.getByAltText('Logo officiel QUORIX').isVisible()).toBe(true);
      expect(await page.getByTestId('ecran-apropos').getByRole('link').count()).toBe(0);
    } finally {
      await page.context().close();
    }
  });
});

describe('drop-down lists', () => {
  it.each([390, 800, 1280])('at %i px no list of the settings or the team screen cuts an option', async (largeur) => {
    const page = await parametres(largeur);
    try {
      expect(await listesCoupees(page, '[data-testid="ecran-parametres"]')).toEqual([]);
      // The country list's options are the longest: the chosen one shows whole.
      await page.getByTestId('param-pays').selectOption('CD');
      await expect.poll(() => page.locator('.quorix-liste:has(#param-pays) .quorix-liste-valeur').innerText()).toBe('République démocratique du Congo (+243 — CDF)');
      if (largeur < 1024) {
        await page.getByTestId('bouton-menu-mobile').click();
        await page.getByRole('button', { name: 'Équipe & Wi-Fi', exact: true }).click();
      } else {
        await page.getByTestId('nav-equipe').click();
      }
      await page.getByTestId('ecran-equipe').waitFor();
      expect(await listesCoupees(page, '[data-testid="ecran-equipe"]')).toEqual([]);
      await page.getByTestId('collab-role').selectOption('operateur');
      await expect.poll(() => page.locator('.quorix-liste:has(#c-role) .quorix-liste-valeur').innerText()).toBe('Opérateur (saisie, sans suppression)');
    } finally {
      await page.context().close();
    }
  });
});

describe('accessibility', () => {
  it.each([
    [390, 'clair'],
    [390, 'sombre'],
    [1280, 'clair'],
    [1280, 'sombre'],
  ])('settings, help, about and training at %i px in the "%s" theme', async (largeur, theme) => {
    const page = await parametres(largeur);
    try {
      await page.evaluate((t) => document.documentElement.setAttribute('data-theme', t), theme);
      await page.getByTestId('btn-generer-exemples').click();
      await page.getByTestId('message-parametres').waitFor();
      await verifierAccessibilite(page);
      for (const [nav, ecran] of [
        ['Aide', 'ecran-aide'],
        ['À propos', 'ecran-apropos'],
        ['Formation', 'ecran-formation'],
      ] as const) {
        if (largeur < 640) {
          await page.getByTestId('bouton-menu-mobile').click();
          await page.getByTestId('drawer-modules').getByRole('button', { name: nav === 'Aide' ? 'Aide interactive' : nav, exact: true }).click();
        } else {
          await page.getByTestId(`nav-${nav === 'Aide' ? 'aide' : nav === 'À propos' ? 'apropos' : 'formation'}`).click();
        }
        await page.getByTestId(ecran).waitFor();
        await verifierAccessibilite(page);
      }
      await page.getByTestId('evaluer-module2').click();
      await page.getByTestId('quiz-formation').waitFor();
      await verifierAccessibilite(page);
    } finally {
      await page.context().close();
    }
  }, 240_000);
});
