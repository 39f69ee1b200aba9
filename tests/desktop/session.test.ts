// The real window under Xvfb: the owner initialises the installation, the wizard draft and the
// open session survive a reload of the page, the theme chosen survives a restart, and after
// closing and starting the program again the PIN is asked and opens the programme.session.
import { describe, expect, it } from 'vitest';
import { utiliserProgramme } from './support/banc.test-util';

const PIN = '482913';
const RAISON_DEMARRAGE = 'Saisissez votre code PIN à 6 chiffres pour accéder à vos données locales.';

const programme = utiliserProgramme();

/** Waits in the page (10 s at most) until an element with this test id exists; returns its text. */
const attendre = (testid: string) => programme.session.attendreTexte(`[data-testid="${testid}"]`, '', 200);
const saisir = (selecteur: string, valeur: string) => programme.session.saisir(selecteur, valeur);

async function cliquer(testid: string): Promise<void> {
  await programme.session.cliquer(await programme.session.trouver(`[data-testid="${testid}"]`));
}

async function recharger(): Promise<void> {
  await programme.session.executer('location.reload(); return null;');
  await new Promise((ok) => setTimeout(ok, 300));
  await programme.session.attendreInterface();
}

describe('owner session in the desktop window', () => {
  it('initialises, survives reloads, and asks the PIN after a restart', async () => {
    await attendre('bouton-creer-proprietaire');
    await saisir('#init-id', 'Patron');
    await recharger();
    await attendre('bouton-creer-proprietaire');
    expect(await programme.session.executer<string>("return document.querySelector('#init-id').value;")).toBe('Patron');

    await saisir('#init-pin', PIN);
    await cliquer('bouton-creer-proprietaire');
    expect(await attendre('accueil')).toContain('Tableau de bord — Mon Entreprise');
    await cliquer('bouton-theme');
    expect(await programme.session.executer<string>('return document.documentElement.dataset.theme;')).toBe('sombre');

    await recharger();
    expect(await attendre('accueil')).toContain('Session : Patron (Propriétaire)');
    expect(await programme.session.executer<string | null>("return localStorage.getItem('quorix-assistant-draft-v1');")).toBeNull();

    expect(await programme.fermerFenetre()).toEqual([]);

    await programme.relancer();
    expect(await attendre('ecran-connexion')).toContain(RAISON_DEMARRAGE);
    expect(await programme.session.executer<string>('return document.documentElement.dataset.theme;')).toBe('sombre');
    await saisir('[data-testid="login-pin"]', '000000');
    await cliquer('bouton-deverrouiller');
    expect(await attendre('erreur-connexion')).toBe('Code PIN incorrect. Veuillez réessayer.');
    await saisir('[data-testid="login-pin"]', PIN);
    await cliquer('bouton-deverrouiller');
    expect(await attendre('accueil')).toContain('Tableau de bord — Mon Entreprise');
    expect(await programme.session.executer<string>('return document.documentElement.dataset.theme;')).toBe('sombre');
  });
});
