// Sign-in and lock in Chromium: the account field, the PIN dots and status, the messages of the
// unlock check, the busy state during the hash, session restore, and the automatic lock driven
// by a fake clock.
import { describe, expect, it } from 'vitest';
import type { BrowserContext, Page } from 'playwright-core';
import { PIN_PROPRIETAIRE, ajouterComptes, initialiser, lireStore, nouvellePage, verifierAccessibilite } from '../support/application.test-util';
import { utiliserBanc } from '../support/banc.test-util';

const banc = utiliserBanc();

const RAISON_DEMARRAGE = 'Saisissez votre code PIN à 6 chiffres pour accéder à vos données locales.';

/** An initialised installation, then a fresh start of the program (new tab: no session). */
async function installationVerrouillee(largeur = 1280, comptes: Parameters<typeof ajouterComptes>[1] = []): Promise<{ contexte: BrowserContext; page: Page }> {
  const { contexte, page: premiere } = await nouvellePage(banc.navigateur, banc.url, largeur);
  await initialiser(premiere, 'Patron');
  if (comptes.length) await ajouterComptes(premiere, comptes);
  await premiere.close();
  const page = await contexte.newPage();
  await page.goto(banc.url);
  await page.getByTestId('ecran-connexion').waitFor();
  return { contexte, page };
}

async function saisir(page: Page, pin: string, identifiant?: string) {
  if (identifiant !== undefined) {
    const champ = page.getByTestId('login-identifiant');
    if ((await champ.evaluate((e) => e.tagName)) === 'SELECT') await champ.selectOption(identifiant);
    else await champ.fill(identifiant);
  }
  await page.getByTestId('login-pin').fill(pin);
  await page.getByTestId('bouton-deverrouiller').click();
}

const message = (page: Page) => page.getByRole('alert').innerText();

describe('sign-in screen', () => {
  it('a new start asks for the PIN with its reason; dots and status follow the digits', async () => {
    const { contexte, page } = await installationVerrouillee(390);
    try {
      const ecran = page.getByTestId('ecran-connexion');
      expect(await ecran.innerText()).toContain(RAISON_DEMARRAGE);
      expect(await page.getByTestId('login-identifiant').inputValue()).toBe('Patron');
      expect(await page.getByTestId('login-pin').getAttribute('placeholder')).toBe('••••••');
      const statut = page.getByTestId('statut-pin');
      const remplis = () => page.locator('.quorix-point-pin.quorix-rempli').count();
      expect([await statut.innerText(), await remplis()]).toEqual(['Saisissez vos 6 chiffres', 0]);
      await page.getByTestId('login-pin').pressSequentially('4x82');
      expect([await page.getByTestId('login-pin').inputValue(), await statut.innerText(), await remplis()]).toEqual(['482', '3 / 6 chiffres saisis', 3]);
      await page.getByTestId('login-pin').pressSequentially('9135');
      expect([await page.getByTestId('login-pin').inputValue(), await statut.innerText(), await remplis()]).toEqual([
        '482913',
        'PIN complet — prêt à déverrouiller',
        6,
      ]);
      const points = await page.locator('.quorix-point-pin').evaluateAll((els) => els.map((e) => getComputedStyle(e).backgroundColor));
      expect(points.every((c) => c === 'rgb(29, 63, 145)')).toBe(true);
    } finally {
      await contexte.close();
    }
  });

  it.each([
    ['an empty identifier', '', '482913', 'Sélectionnez ou saisissez votre identifiant.', '482913'],
    ['a short PIN', 'Patron', '4829', 'Saisissez votre code PIN personnel à 6 chiffres.', '4829'],
    ['an unknown identifier', 'inconnu', '482913', 'Identifiant introuvable sur cet appareil.', '482913'],
    ['a wrong PIN, which empties the PIN field only', 'patron', '000000', 'Code PIN incorrect. Veuillez réessayer.', ''],
  ])('refuses %s', async (_, identifiant, pin, attendu, pinApres) => {
    const { contexte, page } = await installationVerrouillee(800);
    try {
      await saisir(page, pin, identifiant);
      expect(await message(page)).toBe(attendu);
      expect(await page.getByTestId('login-pin').inputValue()).toBe(pinApres);
      expect(await page.getByTestId('login-identifiant').inputValue()).toBe(identifiant);
      // Editing a field clears the message.
      await page.getByTestId('login-identifiant').press('x');
      expect(await page.getByRole('alert').count()).toBe(0);
    } finally {
      await contexte.close();
    }
  });

  it('signs in with the identifier in lower case although the owner typed capitals, and a reload keeps the session', async () => {
    const { contexte, page } = await installationVerrouillee(1280);
    try {
      await saisir(page, PIN_PROPRIETAIRE, 'patron');
      await page.getByTestId('accueil').waitFor();
      await page.reload();
      await page.getByTestId('accueil').waitFor();
      expect(await page.getByTestId('ecran-connexion').count()).toBe(0);
    } finally {
      await contexte.close();
    }
  });

  it('lists active accounts when there are several; a revoked account is refused even with its PIN', async () => {
    const { contexte, page } = await installationVerrouillee(1280, [
      { identifiant: 'awa', role: 'operateur', actif: true, pin: '111111', nom_complet: 'Awa Diop' },
      { identifiant: 'kevin', role: 'lecteur', actif: true, pin: '222222', nom_complet: 'Kevin Mba' },
      { identifiant: 'ancien', role: 'operateur', actif: false, pin: '333333' },
    ]);
    try {
      // The active accounts, in the store's key order; the revoked one is not offered.
      const stockes = await lireStore<{ identifiant: string; nom_complet: string; actif: boolean }>(page, 'comptes');
      const attendus = stockes.filter((c) => c.actif).map((c) => `${c.nom_complet} (${c.identifiant})`);
      expect(attendus).toHaveLength(3);
      expect(await page.getByTestId('login-identifiant').locator('option').allInnerTexts()).toEqual(attendus);
      expect(await page.getByTestId('login-identifiant').inputValue()).toBe(stockes.find((c) => c.actif)!.identifiant);
    } finally {
      await contexte.close();
    }
    const seul = await installationVerrouillee(1280, [{ identifiant: 'ancien', role: 'operateur', actif: false, pin: '333333' }]);
    try {
      const champ = seul.page.getByTestId('login-identifiant');
      expect(await champ.evaluate((e) => e.tagName)).toBe('INPUT');
      expect(await champ.inputValue()).toBe('Patron');
      await saisir(seul.page, '333333', 'ANCIEN');
      expect(await message(seul.page)).toBe('Ce compte a été révoqué par le Propriétaire.');
    } finally {
      await seul.contexte.close();
    }
  });

  it('shows the busy state while the PIN hash runs', async () => {
    const { contexte, page } = await installationVerrouillee(1280);
    try {
      // Hold the hash until the test has seen the busy state.
      await page.evaluate(() => {
        const w = window as unknown as { liberer?: () => void };
        const origine = crypto.subtle.deriveBits.bind(crypto.subtle);
        crypto.subtle.deriveBits = ((...a: Parameters<SubtleCrypto['deriveBits']>) =>
          new Promise<void>((ok) => (w.liberer = ok)).then(() => origine(...a))) as SubtleCrypto['deriveBits'];
      });
      await saisir(page, PIN_PROPRIETAIRE);
      const bouton = page.getByTestId('bouton-deverrouiller');
      await expect.poll(() => bouton.innerText()).toBe('Vérification...');
      expect(await bouton.isDisabled()).toBe(true);
      expect(await page.getByTestId('statut-pin').innerText()).toBe('Vérification sécurisée…');
      await page.evaluate(() => (window as unknown as { liberer: () => void }).liberer());
      await page.getByTestId('accueil').waitFor();
    } finally {
      await contexte.close();
    }
  });

  it.each([390, 1280])('has no serious or critical accessibility violation at %i px, with an error shown', async (largeur) => {
    const { contexte, page } = await installationVerrouillee(largeur);
    try {
      await verifierAccessibilite(page);
      await saisir(page, '000000');
      await page.getByRole('alert').waitFor();
      await verifierAccessibilite(page);
    } finally {
      await contexte.close();
    }
  });
});

describe('lock', () => {
  it('the padlock locks by hand, with its title, and the drawer item does too', async () => {
    const { contexte, page } = await nouvellePage(banc.navigateur, banc.url, 800);
    try {
      await initialiser(page, 'Patron');
      const cadenas = page.getByTestId('bouton-verrouiller');
      expect([await cadenas.getAttribute('aria-label'), await cadenas.getAttribute('title')]).toEqual(['Verrouiller la session', 'Verrouiller (Patron)']);
      await cadenas.click();
      expect(await page.getByTestId('ecran-connexion').innerText()).toContain('Session verrouillée manuellement.');
      expect(await page.evaluate(() => sessionStorage.getItem('quorix-session-uid'))).toBeNull();
      // Only the bare header and the sign-in screen remain.
      expect(await page.locator('header button').count()).toBe(0);
      await saisir(page, PIN_PROPRIETAIRE);
      await page.getByTestId('bouton-menu-mobile').click();
      await page.getByTestId('drawer-modules').getByRole('button', { name: 'Verrouiller la session' }).click();
      await page.getByTestId('ecran-connexion').waitFor();
      expect(await page.getByTestId('drawer-modules').count()).toBe(0);
    } finally {
      await contexte.close();
    }
  });

  it('locks after 15 minutes without input, within the next poll, and not before', async () => {
    const contexte = await banc.navigateur.newContext({ viewport: { width: 1280, height: 800 } });
    const page = await contexte.newPage();
    try {
      await page.clock.install();
      await page.goto(banc.url);
      await initialiser(page, 'Patron');
      await page.clock.pauseAt((await page.evaluate(() => Date.now())) + 1000);
      // Input 5 minutes in restarts the count.
      await page.clock.runFor(5 * 60_000);
      await page.mouse.click(5, 700);
      await page.clock.runFor(14 * 60_000);
      expect(await page.getByTestId('accueil').isVisible()).toBe(true);
      await page.clock.runFor(60_000 + 15_000);
      await page.getByTestId('ecran-connexion').waitFor();
      expect(await page.getByTestId('ecran-connexion').innerText()).toContain("Verrouillage automatique après 15 minutes d'inactivité.");
      expect(await page.evaluate(() => sessionStorage.getItem('quorix-session-uid'))).toBeNull();
    } finally {
      await contexte.close();
    }
  });

  it('locks after 15 minutes in the background, but not after 14', async () => {
    const contexte = await banc.navigateur.newContext({ viewport: { width: 1280, height: 800 } });
    const page = await contexte.newPage();
    const visibilite = (etat: 'hidden' | 'visible') =>
      page.evaluate((v) => {
        Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => v });
        document.dispatchEvent(new Event('visibilitychange'));
      }, etat);
    const heurePage = () => page.evaluate(() => Date.now());
    try {
      await page.clock.install();
      await page.goto(banc.url);
      await initialiser(page, 'Patron');
      await page.clock.pauseAt((await heurePage()) + 1000);
      await page.keyboard.press('Shift');
      // A hidden page's timers may not run: move the clock without firing them.
      await visibilite('hidden');
      await page.clock.setSystemTime((await heurePage()) + 14 * 60_000);
      await visibilite('visible');
      expect(await page.getByTestId('accueil').isVisible()).toBe(true);
      await page.keyboard.press('Shift');
      await visibilite('hidden');
      await page.clock.setSystemTime((await heurePage()) + 15 * 60_000);
      await visibilite('visible');
      await page.getByTestId('ecran-connexion').waitFor();
      expect(await page.getByTestId('ecran-connexion').innerText()).toContain('Verrouillage automatique après 15 minutes en arrière-plan.');
    } finally {
      await contexte.close();
    }
  });
});
