// @vitest-environment happy-dom
import { render } from 'preact';
import { act } from 'preact/test-utils';
import { afterEach, describe, expect, it } from 'vitest';
import type { ApiWifi, ParametresConnexion } from '../api';
import { RejoindreEquipe } from './RejoindreEquipe';

/** A scripted main device: each call answers from its script and is logged. */
function fauxAppareil(script: Partial<Record<'rejoindre' | 'sel' | 'connexion', Array<Record<string, unknown> | Error>>>) {
  const appels: string[] = [];
  const connexions: ParametresConnexion[] = [];
  const suivante = async (nom: 'rejoindre' | 'sel' | 'connexion') => {
    const r = script[nom]?.shift();
    if (!r) throw new Error(`unscripted ${nom}`);
    if (r instanceof Error) throw r;
    return r;
  };
  const api = {
    rejoindreEquipe: (code: string) => (appels.push(`rejoindre ${code}`), suivante('rejoindre')),
    lireSelCollaborateur: (identifiant: string) => (appels.push(`sel ${identifiant}`), suivante('sel')),
    connecterCollaborateur: (p: ParametresConnexion) => (appels.push('connexion'), connexions.push(p), suivante('connexion')),
  } as unknown as ApiWifi;
  return { api, appels, connexions };
}

let racine: HTMLElement;
afterEach(() => {
  render(null, racine);
  racine.remove();
});

function monter(api: ApiWifi, inviteParam = '') {
  const connectes: Array<Record<string, unknown>> = [];
  racine = document.createElement('div');
  document.body.appendChild(racine);
  render(<RejoindreEquipe structureNom="Studio Test" inviteParam={inviteParam} messageInitial="" api={api} onConnecteWifi={(r) => connectes.push(r)} />, racine);
  return connectes;
}

const el = <T extends HTMLElement = HTMLElement>(testId: string) => racine.querySelector<T>(`[data-testid="${testId}"]`);
const texteDe = (testId: string) => el(testId)?.textContent ?? '';

async function saisir(testId: string, valeur: string) {
  await act(() => {
    const champ = el<HTMLInputElement>(testId)!;
    champ.value = valeur;
    champ.dispatchEvent(new Event('input', { bubbles: true }));
  });
}

async function soumettre(testId: string) {
  await act(async () => {
    el(testId)!.dispatchEvent(new Event('submit', { bubbles: true, cancelable: true }));
    await new Promise((r) => setTimeout(r, 0));
  });
}

const SESSION = { ok: true, token: 't-awa', compte: { id: 'c-awa', identifiant: 'awa' } };

describe('join screen', () => {
  it('a code from the link is checked by the main device; a valid one opens the first access with the identifier fixed', async () => {
    const { api, appels, connexions } = fauxAppareil({
      rejoindre: [new TypeError('Failed to fetch'), { ok: true, identifiant: 'awa', nom_complet: 'Awa Mbemba', sel_hex: 'aa', a_mot_de_passe: true, premier_acces: true }],
      connexion: [SESSION],
    });
    const connectes = monter(api, '482913xyz');
    expect(el<HTMLInputElement>('wifi-input-code')!.value).toBe('482913');
    await soumettre('form-rejoindre-code');
    expect(texteDe('erreur-rejoindre')).toBe("Impossible de joindre l'appareil maître sur le réseau Wi-Fi local.");
    await soumettre('form-rejoindre-code');
    expect(el('erreur-rejoindre')).toBeNull();
    expect(texteDe('info-rejoindre')).toBe('Invitation validée pour Awa Mbemba. Connectez-vous et personnalisez immédiatement votre mot de passe et votre PIN.');
    expect(el<HTMLInputElement>('wifi-login-identifiant')!.readOnly).toBe(true);
    expect(el('bloc-personnalisation-premier-acces')).not.toBeNull();
    expect(texteDe('btn-connexion-collaborateur-wifi')).toBe("Enregistrer mes accès et ouvrir l'application");

    await saisir('wifi-login-mdp', 'initial1');
    await saisir('wifi-login-pin', '11a1111');
    await saisir('wifi-new-mdp', 'perso-77');
    await saisir('wifi-new-mdp-confirm', 'perso-77');
    await saisir('wifi-new-pin', '222222');
    await saisir('wifi-new-pin-confirm', '222222');
    await soumettre('form-connexion-collaborateur');
    // The salt came with the invitation: no lookup, and the accepted code goes with the sign-in.
    expect(appels).toEqual(['rejoindre 482913', 'rejoindre 482913', 'connexion']);
    expect(connexions[0]).toMatchObject({ identifiant: 'awa', sel: 'aa', pin: '111111', motDePasse: 'initial1', codeInvite: '482913', nouveauPin: '222222', nouveauMotDePasse: 'perso-77' });
    expect(connectes).toEqual([SESSION]);
  });

  it('the direct sign-in tab after a valid code forgets the invitation: identifier free, salt looked up, no code sent', async () => {
    const { api, appels, connexions } = fauxAppareil({
      rejoindre: [{ ok: true, identifiant: 'awa', sel_hex: 'aa', a_mot_de_passe: true, premier_acces: true }],
      sel: [{ ok: true, sel_hex: 'cc', a_mot_de_passe: false }],
      connexion: [SESSION],
    });
    monter(api, '482913');
    await soumettre('form-rejoindre-code');
    await act(() => el('onglet-connexion-directe')!.click());
    expect(el<HTMLInputElement>('wifi-login-identifiant')!.readOnly).toBe(false);
    expect(el('bloc-personnalisation-premier-acces')).toBeNull();
    await saisir('wifi-login-pin', '123456');
    await saisir('wifi-login-mdp', 'secret-1');
    await soumettre('form-connexion-collaborateur');
    expect(appels).toEqual(['rejoindre 482913', 'sel awa', 'connexion']);
    expect(connexions[0]).toMatchObject({ identifiant: 'awa', sel: 'cc', codeInvite: '', motDePasse: '' });
  });

  it('a code that is not six digits is refused here, without a call', async () => {
    const { api, appels } = fauxAppareil({});
    monter(api);
    await saisir('wifi-input-code', '4829');
    await soumettre('form-rejoindre-code');
    expect(texteDe('erreur-rejoindre')).toBe("Saisissez le code d'invitation à 6 chiffres fourni par le Propriétaire.");
    expect(appels).toEqual([]);
  });

  it("direct sign-in: the salt is looked up once per identifier, and the account's flags decide what is sent", async () => {
    const { api, appels, connexions } = fauxAppareil({
      sel: [{ ok: false }, { ok: true, sel_hex: 'aa', a_mot_de_passe: false }, { ok: true, sel_hex: 'bb', a_mot_de_passe: true }],
      connexion: [{ ok: false, erreur: 'PIN incorrect.' }, SESSION],
    });
    const connectes = monter(api);
    await act(() => el('onglet-connexion-directe')!.click());
    await saisir('wifi-login-identifiant', 'inconnu');
    await saisir('wifi-login-pin', '123456');
    await soumettre('form-connexion-collaborateur');
    expect(texteDe('erreur-rejoindre')).toBe("Compte collaborateur introuvable sur l'appareil maître.");

    // An account without password: its field goes away and none is sent.
    await saisir('wifi-login-identifiant', 'awa');
    await soumettre('form-connexion-collaborateur');
    expect(texteDe('erreur-rejoindre')).toBe('PIN incorrect.');
    expect(el('wifi-login-mdp')).toBeNull();

    // Another identifier is another account, with its own salt and a password to give.
    await saisir('wifi-login-identifiant', ' Jean ');
    await soumettre('form-connexion-collaborateur');
    expect(texteDe('erreur-rejoindre')).toBe('Saisissez votre mot de passe.');
    await saisir('wifi-login-mdp', 'secret-1');
    await soumettre('form-connexion-collaborateur');
    expect(appels).toEqual(['sel inconnu', 'sel awa', 'connexion', 'sel  Jean ', 'connexion']);
    expect(connexions.map((c) => [c.identifiant, c.sel, c.motDePasse, c.codeInvite])).toEqual([
      ['awa', 'aa', '', ''],
      ['jean', 'bb', 'secret-1', ''],
    ]);
    expect(connectes).toEqual([SESSION]);
  });

  it('a first access whose answer was lost switches to the normal sign-in, secrets cleared', async () => {
    const { api } = fauxAppareil({
      sel: [{ ok: true, sel_hex: 'aa', a_mot_de_passe: true, premier_acces: true }, { ok: true, sel_hex: 'cc', a_mot_de_passe: true, premier_acces: false }],
      connexion: [new TypeError('Failed to fetch')],
    });
    monter(api);
    await act(() => el('onglet-connexion-directe')!.click());
    await saisir('wifi-login-identifiant', 'awa');
    await saisir('wifi-login-mdp', 'initial1');
    await saisir('wifi-login-pin', '111111');
    await soumettre('form-connexion-collaborateur');
    // The lookup found a first access still to make: the block opens, nothing is sent yet.
    expect(texteDe('erreur-rejoindre')).toMatch(/^Premier accès détecté/);
    await saisir('wifi-new-mdp', 'perso-77');
    await saisir('wifi-new-mdp-confirm', 'perso-77');
    await saisir('wifi-new-pin', '222222');
    await saisir('wifi-new-pin-confirm', '222222');
    await soumettre('form-connexion-collaborateur');
    expect(texteDe('erreur-rejoindre')).toMatch(/^Votre premier accès est déjà enregistré/);
    expect(el('bloc-personnalisation-premier-acces')).toBeNull();
    expect(el<HTMLInputElement>('wifi-login-mdp')!.value).toBe('');
    expect(el<HTMLInputElement>('wifi-login-pin')!.value).toBe('');
    expect(texteDe('btn-connexion-collaborateur-wifi')).toBe("Se connecter à l'équipe");
  });
});
