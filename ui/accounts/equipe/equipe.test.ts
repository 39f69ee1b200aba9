import 'fake-indexeddb/auto';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { hacherSecret } from '../../records/crypto';
import { ecrireCompte, lireComptes, supprimerBase, lireJournalComplet, type Compte } from '../../records/db';
import { invitations as invitationsMemoire } from '../invitations/etat';
import { reinitialiserEtat } from '../../shell/etat';
import { MESSAGES_INVITATION, lireInvitations } from '../invitations';
import { basculerActivation, creerCollaborateur, inviterCollaborateur, validerCodeInvitation } from './operations';
import { MESSAGES_EQUIPE, refusCollaborateur, type FormulaireCollaborateur } from './regles';

const proprietaire: Compte = {
  id: 'p1',
  identifiant: 'patron',
  nom_affiche: 'patron',
  nom_complet: 'Jean Mabiala',
  role: 'proprietaire',
  sel_hex: '00',
  pin_hash_hex: 'aa',
  actif: true,
  cree_le: '2026-01-01T00:00:00.000Z',
};
const formulaire = (f: Partial<FormulaireCollaborateur> = {}): FormulaireCollaborateur => ({
  nom: '  Awa Diop ',
  identifiant: ' AWA ',
  motDePasse: 'secret1',
  pin: '123456',
  role: 'gestionnaire',
  telephone: ' +242 06 555 01 02 ',
  nomWifi: 'Wi-Fi Équipe',
  ...f,
});
const T0 = Date.UTC(2026, 11, 14, 9, 0, 0, 0);

// Each creation hashes a PIN and a password (600,000 PBKDF2 rounds each): generous on a shared machine.
vi.setConfig({ testTimeout: 60_000 });

beforeEach(async () => {
  reinitialiserEtat();
  await ecrireCompte(proprietaire);
});
afterEach(() => supprimerBase());

describe('collaborator form checks', () => {
  it.each([
    [{ nom: '   ' }, MESSAGES_EQUIPE.formulaireIncomplet],
    [{ identifiant: ' ' }, MESSAGES_EQUIPE.formulaireIncomplet],
    [{ motDePasse: '12345' }, MESSAGES_EQUIPE.formulaireIncomplet],
    [{ pin: '12345' }, MESSAGES_EQUIPE.formulaireIncomplet],
    [{ pin: '12345a' }, MESSAGES_EQUIPE.formulaireIncomplet],
    [{ identifiant: 'PATRON' }, MESSAGES_EQUIPE.identifiantExistant],
    [{ identifiant: ' Patron ' }, MESSAGES_EQUIPE.identifiantExistant],
    [{ motDePasse: '123456' }, null],
  ])('%j → %s', (champs, message) => {
    expect(refusCollaborateur(formulaire(champs), [proprietaire])).toBe(message);
  });
});

describe('creating a collaborator', () => {
  it('stores the account with hashed secrets, invites it, journals it', async () => {
    const r = await creerCollaborateur(formulaire(), proprietaire, 'http://192.168.1.20:47820/', () => T0);
    expect(r.ok).toBe(true);
    if (!r.ok) return;
    const code = r.invitation!.code;
    expect(r.message).toBe(`Collaborateur créé (premier accès protégé). Invitation ${code} valable 15 minutes prête.`);

    const awa = (await lireComptes()).find((c) => c.identifiant === 'awa')!;
    expect(awa).toMatchObject({
      nom_affiche: 'awa',
      nom_complet: 'Awa Diop',
      role: 'gestionnaire',
      actif: true,
      premier_acces: true,
      telephone_whatsapp: '+242 06 555 01 02',
    });
    expect(awa.sel_hex).toMatch(/^[0-9a-f]{32}$/);
    expect(awa.pin_hash_hex).toBe(await hacherSecret('123456', awa.sel_hex));
    expect(awa.mot_de_passe_hash_hex).toBe(await hacherSecret('secret1', awa.sel_hex));
    expect(JSON.stringify(awa)).not.toContain('secret1');

    const [inv] = await lireInvitations();
    expect(inv).toMatchObject({ code, collaborateur_id: awa.id, identifiant: 'awa', statut: 'active' });
    expect(inv!.lien_local).toBe(`http://192.168.1.20:47820/rejoindre-equipe?invite=${code}`);
    expect(invitationsMemoire.value).toEqual([inv]);

    const journal = await lireJournalComplet();
    expect(journal.map((e) => [e.utilisateur, e.action, e.cible, e.details])).toEqual([['patron', 'AJOUT_COLLABORATEUR', 'awa', 'gestionnaire']]);
  });

  it('refuses an identifier that differs only by case, storing nothing', async () => {
    const r = await creerCollaborateur(formulaire({ identifiant: 'Patron' }), proprietaire, 'http://h');
    expect(r).toEqual({ ok: false, message: MESSAGES_EQUIPE.identifiantExistant });
    expect(await lireComptes()).toHaveLength(1);
    expect(await lireInvitations()).toEqual([]);
    expect(await lireJournalComplet()).toEqual([]);
  });

  it('creates one account for a double click', async () => {
    const [a, b] = await Promise.all([
      creerCollaborateur(formulaire(), proprietaire, 'http://h'),
      creerCollaborateur(formulaire(), proprietaire, 'http://h'),
    ]);
    expect(a).toBe(b);
    expect((await lireComptes()).filter((c) => c.identifiant === 'awa')).toHaveLength(1);
    expect(await lireInvitations()).toHaveLength(1);
  });

  it('journals as "proprietaire" without a current account', async () => {
    await creerCollaborateur(formulaire(), null, 'http://h');
    expect((await lireJournalComplet())[0]!.utilisateur).toBe('proprietaire');
  });
});

describe('invitations and the code check', () => {
  it('validates a code once, then says it was used', async () => {
    const r = await creerCollaborateur(formulaire(), proprietaire, 'http://h', () => T0);
    const code = r.ok ? r.invitation!.code : '';
    expect(await validerCodeInvitation(` ${code} `, () => T0 + 60_000)).toMatchObject({
      ok: true,
      message: `Invitation ${code} vérifiée et validée pour Awa Diop (awa). Ce collaborateur peut se connecter.`,
    });
    expect((await lireInvitations())[0]!.statut).toBe('consommee');
    expect(await validerCodeInvitation(code, () => T0 + 60_000)).toEqual({ ok: false, message: MESSAGES_INVITATION.consommee });
    const derniere = (await lireJournalComplet()).at(-1)!;
    expect([derniere.utilisateur, derniere.action, derniere.cible, derniere.details]).toEqual(['awa', 'INVITATION_VALIDEE', code, '15min_ok']);
  });

  it('refuses a code 15 minutes and 1 ms after its creation, a malformed code and an unknown one', async () => {
    const r = await creerCollaborateur(formulaire(), proprietaire, 'http://h', () => T0);
    const code = r.ok ? r.invitation!.code : '';
    expect(await validerCodeInvitation(code, () => T0 + 900_001)).toEqual({ ok: false, message: MESSAGES_INVITATION.expiree });
    expect(await validerCodeInvitation('12345', () => T0)).toEqual({ ok: false, message: MESSAGES_EQUIPE.codeFormat });
    const autre = code === '000000' ? '000001' : '000000';
    expect(await validerCodeInvitation(autre, () => T0)).toEqual({ ok: false, message: MESSAGES_EQUIPE.codeIntrouvable });
    expect((await lireInvitations())[0]!.statut).toBe('active');
  });

  it('re-invites with a new code while the earlier one stays valid', async () => {
    const r = await creerCollaborateur(formulaire(), proprietaire, 'http://h', () => T0);
    const awa = (await lireComptes()).find((c) => c.identifiant === 'awa')!;
    const r2 = await inviterCollaborateur(awa, 'http://h', () => T0 + 1000);
    expect(r2.ok && r2.message).toBe(`Nouvelle invitation 15 minutes générée pour Awa Diop : code ${r2.ok ? r2.invitation!.code : ''}.`);
    const liste = await lireInvitations();
    expect(liste.map((i) => i.code)).toEqual([r2.ok ? r2.invitation!.code : '', r.ok ? r.invitation!.code : '']);
    expect(liste.every((i) => i.statut === 'active')).toBe(true);
  });
});

describe('revoking and reactivating', () => {
  it('flips actif with its journal entries and never touches the owner', async () => {
    await creerCollaborateur(formulaire({ role: 'operateur' }), proprietaire, 'http://h');
    const awa = (await lireComptes()).find((c) => c.identifiant === 'awa')!;
    expect(await basculerActivation(awa.id, proprietaire)).toEqual({ ok: true, message: 'Accès de awa révoqué immédiatement.' });
    expect((await lireComptes()).find((c) => c.id === awa.id)!.actif).toBe(false);
    expect(await basculerActivation(awa.id, proprietaire)).toEqual({ ok: true, message: 'Compte awa réactivé.' });
    expect((await lireComptes()).find((c) => c.id === awa.id)!.actif).toBe(true);
    expect((await basculerActivation('p1', proprietaire)).ok).toBe(false);
    expect((await lireComptes()).find((c) => c.id === 'p1')!.actif).toBe(true);
    const actions = (await lireJournalComplet()).map((e) => [e.action, e.cible, e.details]);
    expect(actions.slice(1)).toEqual([
      ['REVOCATION_COLLAB', 'awa', 'operateur'],
      ['REACTIVATION_COLLAB', 'awa', 'operateur'],
    ]);
  });
});
