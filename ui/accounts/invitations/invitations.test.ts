import { describe, expect, it } from 'vitest';
import {
  MAX_INVITATIONS,
  MESSAGES_INVITATION,
  ajouterInvitation,
  codeLibre,
  creerInvitation,
  fusionnerInvitations,
  genererCodeInvitation,
  invitationsPubliees,
  messageInvitation,
  normaliserInvitations,
  verifierInvitation,
  type Invitation,
} from '.';

const T0 = Date.UTC(2026, 11, 14, 9, 0, 0, 0);
const awa = { collaborateurId: 'c1', identifiant: 'awa', nomComplet: 'Awa Diop', telephoneWhatsapp: '+242 06 555 01 02' };
const inv = (code: string, statut = 'active', cree = T0): Invitation => ({ ...creerInvitation(awa, 'http://h:1', code, cree), statut });

describe('codes', () => {
  it.each([
    [0, '000000'],
    [99_999, '099999'],
    [123_456, '123456'],
    [1_000_000, '000000'],
    [4_294_967_295, '967295'],
  ])('draw %i gives %s', (tirage, code) => {
    expect(genererCodeInvitation(() => tirage)).toBe(code);
  });

  it('always gives six digits from the secure source', () => {
    for (let i = 0; i < 200; i++) expect(genererCodeInvitation()).toMatch(/^\d{6}$/);
  });

  it('draws again when the code belongs to a live invitation, not to a used or expired one', () => {
    const tirages = [111111, 222222, 333333, 444444];
    const tirer = () => tirages.shift()!;
    const liste = [inv('111111'), inv('222222', 'consommee'), inv('333333', 'active', T0 - 20 * 60_000)];
    expect(codeLibre(liste, T0 + 1000, tirer)).toBe('222222');
  });
});

describe('new invitation', () => {
  it('builds the link without trailing slashes and expires 900000 ms later', () => {
    const i = creerInvitation(awa, 'http://192.168.1.20:47820///', '012345', T0);
    expect(i).toEqual({
      code: '012345',
      collaborateur_id: 'c1',
      identifiant: 'awa',
      nom_complet: 'Awa Diop',
      telephone_whatsapp: '+242 06 555 01 02',
      lien_local: 'http://192.168.1.20:47820/rejoindre-equipe?invite=012345',
      cree_le: '2026-12-14T09:00:00.000Z',
      expire_le: '2026-12-14T09:15:00.000Z',
      expire_le_ms: T0 + 900_000,
      statut: 'active',
    });
  });
});

describe('verifierInvitation', () => {
  it.each([
    ['annulee', '123456', T0, MESSAGES_INVITATION.annulee],
    ['consommee', '123456', T0, MESSAGES_INVITATION.consommee],
    // Status before time: a used invitation out of time still says it was used.
    ['consommee', '123456', T0 + 3_600_000, MESSAGES_INVITATION.consommee],
    ['active', '123456', T0 + 900_001, MESSAGES_INVITATION.expiree],
    // Time before code.
    ['active', '999999', T0 + 900_001, MESSAGES_INVITATION.expiree],
    ['active', '999999', T0, MESSAGES_INVITATION.codeIncorrect],
    ['active', ' 123456 ', T0 + 900_000, undefined],
    ['reservee', '123456', T0, undefined],
    ['expiree', '123456', T0, undefined],
  ])('statut %s, code %j at +%i', (statut, saisie, maintenant, raison) => {
    const r = verifierInvitation(inv('123456', statut), saisie, maintenant);
    expect(r.valide).toBe(raison === undefined);
    expect(r.raison).toBe(raison);
  });

  it('reads the expiry from expire_le when expire_le_ms is missing', () => {
    const { expire_le_ms: _, ...sans } = inv('123456');
    expect(verifierInvitation(sans, '123456', T0 + 900_000).valide).toBe(true);
    expect(verifierInvitation(sans, '123456', T0 + 900_001).raison).toBe(MESSAGES_INVITATION.expiree);
  });
});

describe('stored list', () => {
  it('keeps the newest first and drops the oldest at the 31st', () => {
    let liste: Invitation[] = [];
    for (let i = 1; i <= 31; i++) liste = ajouterInvitation(liste, inv(String(i).padStart(6, '0')));
    expect(liste).toHaveLength(MAX_INVITATIONS);
    expect(liste[0]!.code).toBe('000031');
    expect(liste[29]!.code).toBe('000002');
    expect(liste.some((i) => i.code === '000001')).toBe(false);
  });

  it('reads anything that is not a list as none and drops entries without a code', () => {
    expect(normaliserInvitations(null)).toEqual([]);
    expect(normaliserInvitations({ code: '1' })).toEqual([]);
    expect(normaliserInvitations([null, 3, { code: 5 }, inv('123456')])).toEqual([inv('123456')]);
  });

  it('publishes every invitation with expire_le_ms', () => {
    const { expire_le_ms: _, ...sans } = inv('123456');
    expect(invitationsPubliees([sans as Invitation])[0]!.expire_le_ms).toBe(T0 + 900_000);
  });
});

describe('merge with the server list', () => {
  it('moves statuses forward only and keeps local invitations the server does not know', () => {
    const locales = [inv('000004'), inv('000003', 'annulee'), inv('000002', 'reservee'), inv('000001')];
    const distantes = [inv('000003', 'reservee'), inv('000002', 'active'), inv('000001', 'consommee'), inv('000009', 'active')];
    expect(fusionnerInvitations(locales, distantes).map((i) => [i.code, i.statut])).toEqual([
      ['000004', 'active'],
      ['000003', 'annulee'],
      ['000002', 'reservee'],
      ['000001', 'consommee'],
    ]);
  });

  it.each([
    ['active', 'reservee', 'reservee'],
    ['active', 'expiree', 'expiree'],
    ['reservee', 'consommee', 'consommee'],
    ['expiree', 'reservee', 'expiree'],
    ['consommee', 'expiree', 'consommee'],
  ])('local %s, server %s → %s', (local, distant, attendu) => {
    expect(fusionnerInvitations([inv('1', local)], [inv('1', distant)])[0]!.statut).toBe(attendu);
  });
});

describe('messageInvitation', () => {
  it('is the invitation text word for word', () => {
    const i = creerInvitation(awa, 'http://192.168.1.20:47820', '042424', new Date(2026, 11, 14, 9, 5).getTime());
    expect(messageInvitation('QUORIX Réclamia Pro', i, 'Wi-Fi Équipe', 'Jean Mabiala')).toBe(
      [
        "*QUORIX | Invitation à rejoindre l'équipe*",
        '',
        'Bonjour *Awa Diop*,',
        '',
        'Votre accès collaborateur à *QUORIX Réclamia Pro* est prêt.',
        '',
        "*1. Rejoignez le Wi-Fi de l'équipe*",
        "Connectez votre appareil à Wi-Fi Équipe. L'appareil maître doit être allumé et le partage local actif.",
        '',
        '*2. Ouvrez votre invitation*',
        'http://192.168.1.20:47820/rejoindre-equipe?invite=042424',
        "Code d'invitation : *042424*",
        "Valable jusqu'à *09:20*, soit 15 minutes après sa génération.",
        '',
        '*3. Connectez-vous à votre compte*',
        "Sur « Rejoindre l'équipe », saisissez le code d'invitation. Sur « Connexion collaborateur », utilisez votre identifiant *awa*, votre mot de passe et votre PIN personnel à six chiffres.",
        '',
        'Si votre invitation a expiré, demandez-en une nouvelle à Jean Mabiala.',
      ].join('\n'),
    );
  });

  it('names the team network when no network name is given', () => {
    expect(messageInvitation('X', inv('1'), '', 'Y')).toContain("Connectez votre appareil à le réseau Wi-Fi de l'équipe. L'appareil");
  });
});
