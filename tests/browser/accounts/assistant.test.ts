// The owner initialisation wizard in Chromium: draft across a reload, the order of its checks,
// the PIN filter, creation from step 1 with its defaults, and accessibility.
import { describe, expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import { hacherPin, lireStore, nouvellePage, verifierAccessibilite } from '../support/application.test-util';
import { utiliserBanc } from '../support/banc.test-util';

const banc = utiliserBanc();

async function avecPage(largeur: number, travail: (page: Page) => Promise<void>) {
  const { page, contexte } = await nouvellePage(banc.navigateur, banc.url, largeur);
  try {
    await page.getByTestId('bouton-creer-proprietaire').waitFor();
    await travail(page);
  } finally {
    await contexte.close();
  }
}

const erreur = (page: Page) => page.locator('.quorix-error').innerText();

describe('owner wizard', () => {
  it('shows step 1 with its defaults under the bare header', () =>
    avecPage(1280, async (page) => {
      expect(await page.getByRole('heading', { level: 2 }).innerText()).toBe('QUORIX Réclamia Pro');
      expect(await page.getByText("Initialisation de l'appareil maître").count()).toBe(1);
      expect(await page.getByTestId('champ-identifiant').inputValue()).toBe('proprietaire');
      expect(await page.getByTestId('champ-pin').inputValue()).toBe('');
      expect(await page.getByTestId('champ-pays').inputValue()).toBe('CG');
      expect(await page.getByTestId('champ-pays').locator('option:checked').innerText()).toBe('République du Congo (+242 — FCFA)');
      expect(await page.getByTestId('champ-pays').locator('option').count()).toBe(13);
      // The bare header has no buttons at all.
      expect(await page.locator('header button').count()).toBe(0);
      expect(await page.getByTestId('titre-app-header').innerText()).toBe('QUORIX Réclamia Pro');
    }));

  it('keeps digits only in the PIN, at most six', () =>
    avecPage(390, async (page) => {
      const pin = page.getByTestId('champ-pin');
      await pin.pressSequentially('1a2b3-4 5z678');
      expect(await pin.inputValue()).toBe('123456');
    }));

  it('checks the identifier first, then the PIN', () =>
    avecPage(390, async (page) => {
      await page.getByTestId('champ-identifiant').fill('');
      await page.getByTestId('champ-pin').fill('12');
      await page.getByTestId('bouton-creer-proprietaire').click();
      expect(await erreur(page)).toBe("L'identifiant Propriétaire est obligatoire.");
      await page.getByTestId('champ-identifiant').fill('Patron');
      await page.getByTestId('bouton-creer-proprietaire').click();
      expect(await erreur(page)).toBe('Le code PIN doit comporter exactement 6 chiffres.');
      expect(await lireStore(page, 'comptes')).toEqual([]);
    }));

  it('a reload brings back the step and the six text fields, never the PIN', () =>
    avecPage(800, async (page) => {
      await page.getByTestId('champ-identifiant').fill('Gerant');
      await page.getByTestId('champ-pin').fill('123456');
      await page.getByTestId('champ-pays').selectOption('SN');
      await page.getByRole('button', { name: 'Configurer ma structure' }).click();
      await page.locator('#init-org').fill('Studio Teranga');
      await page.locator('#init-ville').fill('Dakar');
      await page.locator('#init-sign').fill('Awa Diop');
      await page.locator('#init-fonc').fill('Gérante');
      expect(await page.evaluate(() => localStorage.getItem('quorix-assistant-draft-v1'))).not.toContain('123456');
      await page.reload();
      await page.locator('#init-org').waitFor();
      expect(await page.locator('#init-org').inputValue()).toBe('Studio Teranga');
      expect(await page.locator('#init-ville').inputValue()).toBe('Dakar');
      expect(await page.locator('#init-sign').inputValue()).toBe('Awa Diop');
      expect(await page.locator('#init-fonc').inputValue()).toBe('Gérante');
      await page.getByRole('button', { name: 'Précédent' }).click();
      expect(await page.getByTestId('champ-identifiant').inputValue()).toBe('Gerant');
      expect(await page.getByTestId('champ-pays').inputValue()).toBe('SN');
      expect(await page.getByTestId('champ-pin').inputValue()).toBe('');
    }));

  it('creates the account from step 1 with the defaults of step 2 and lands on the dashboard', () =>
    avecPage(1280, async (page) => {
      await page.getByTestId('champ-identifiant').fill('  Patron  ');
      await page.getByTestId('champ-pin').fill('482913');
      await page.getByTestId('bouton-creer-proprietaire').click();
      await page.getByTestId('accueil').waitFor();
      expect(await page.getByRole('heading', { name: /^Tableau de bord — / }).innerText()).toBe('Tableau de bord — Mon Entreprise');
      expect(await page.getByTestId('kpi-total-fiches').innerText()).toBe('0');
      expect(await page.getByTestId('accueil').innerText()).toContain('République du Congo · FCFA · Session : Patron (Propriétaire)');

      const [compte, ...autres] = await lireStore(page, 'comptes');
      expect(autres).toEqual([]);
      expect(compte).toMatchObject({ identifiant: 'Patron', nom_affiche: 'Patron', nom_complet: 'Patron', role: 'proprietaire', actif: true });
      // Checked against Node's own PBKDF2, not the interface's code.
      expect(compte!.pin_hash_hex).toBe(hacherPin('482913', compte!.sel_hex as string));
      const [structure] = await lireStore<{ cle: string; valeur: Record<string, unknown> }>(page, 'parametres');
      expect(structure).toEqual({
        cle: 'structure',
        valeur: {
          nomOrganisme: 'Mon Entreprise',
          niveaux: [],
          paysCode: 'CG',
          devise: 'FCFA',
          mentionsDroite: 'République du Congo\nDevise : FCFA (XAF)',
          villeSignature: 'Brazzaville',
          signataireTitre: '',
          signataireNom: '',
          signataireFonction: 'Le Directeur',
          afficherLogo: false,
          apposerSignature: false,
          apposerCachet: false,
          // The quote and invoice settings start empty, VAT off.
          coordonneesAgence: '',
          rccm: '',
          niu: '',
          coordonneesBancaires: '',
          numerosMobileMoney: '',
          conditionsPaiement: 'Acompte de 50 % à la commande, solde à la livraison.',
          validiteDevisJours: 30,
          assujettiTva: false,
          tauxTva: 18,
          libelleTva: 'TVA',
        },
      });
      const journal = await lireStore<Record<string, string>>(page, 'journal');
      expect(journal.map((e) => [e.utilisateur, e.action, e.cible, e.details])).toEqual([['Patron', 'INITIALISATION', 'appareil_maitre', 'Mon Entreprise']]);
      expect(await page.evaluate(() => localStorage.getItem('quorix-assistant-draft-v1'))).toBeNull();
      expect(await page.evaluate(() => sessionStorage.getItem('quorix-session-uid'))).toBe(compte!.id);
    }));

  it('clearing the function on step 2 stores "Le Responsable"; the signatory becomes the full name', () =>
    avecPage(390, async (page) => {
      await page.getByTestId('champ-pin').fill('482913');
      await page.getByTestId('champ-pays').selectOption('CD');
      await page.getByRole('button', { name: 'Configurer ma structure' }).click();
      await page.locator('#init-org').fill('Studio Kin');
      await page.locator('#init-sign').fill('Ilunga Mbuyi');
      await page.locator('#init-fonc').fill('');
      await page.getByTestId('bouton-creer-proprietaire').click();
      await page.getByTestId('accueil').waitFor();
      const [structure] = await lireStore<{ valeur: Record<string, unknown> }>(page, 'parametres');
      expect(structure!.valeur).toMatchObject({
        nomOrganisme: 'Studio Kin',
        signataireNom: 'Ilunga Mbuyi',
        signataireFonction: 'Le Responsable',
        paysCode: 'CD',
        devise: 'CDF',
        mentionsDroite: 'République démocratique du Congo\nDevise : CDF (CDF)',
      });
      const [compte] = await lireStore(page, 'comptes');
      expect(compte!.nom_complet).toBe('Ilunga Mbuyi');
      // Phones show the facts as chips.
      expect(await page.locator('.quorix-puce').allInnerTexts()).toEqual(['République démocratique du Congo · CDF', 'Ilunga Mbuyi (Propriétaire)']);
    }));

  it.each([390, 1280])('has no serious or critical accessibility violation at %i px, on both steps and with an error', (largeur) =>
    avecPage(largeur, async (page) => {
      await verifierAccessibilite(page);
      await page.getByTestId('bouton-creer-proprietaire').click();
      await page.locator('.quorix-error').waitFor();
      await verifierAccessibilite(page);
      await page.getByRole('button', { name: 'Configurer ma structure' }).click();
      await verifierAccessibilite(page);
    }));
});
