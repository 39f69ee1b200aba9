import { describe, expect, it } from 'vitest';
import { changementEcriture, changementSuppression } from '../../records/formulaire/changement';
import { corpsConnexion, corpsMutation, creerApiWifi, lireTexteParMorceaux } from './api';
import { libelleAppareil } from './appareil';
import { CLE_FILE, creerStockageCollaborateur } from './stockage';
import { stockageMemoire } from '../../base/stockage-memoire.test-util';

type Appel = { url: string; init: RequestInit };

function fauxFetch(reponse: () => Response | Promise<Response>) {
  const appels: Appel[] = [];
  const f = (async (url: string, init: RequestInit = {}) => {
    appels.push({ url, init });
    return reponse();
  }) as unknown as typeof fetch;
  return { f, appels };
}

const json = (statut: number, corps: unknown) => new Response(JSON.stringify(corps), { status: statut, headers: { 'Content-Type': 'application/json' } });
const mutation = changementEcriture('clients', { id: 'r1', op_uuid: 'op-1' }, 2, new Date('2026-12-14T08:00:00.000Z'));

describe('envoyerMutation answers', () => {
  it.each([
    { cas: '401 with text', r: () => json(401, { ok: false, erreur: 'Session inconnue ou expirée.' }), attendu: { ok: false, revoque: true, erreur: 'Session inconnue ou expirée.' } },
    { cas: '401 without body', r: () => new Response('', { status: 401 }), attendu: { ok: false, revoque: true, erreur: 'Session révoquée ou expirée.' } },
    { cas: '403', r: () => json(403, {}), attendu: { ok: false, refuse: true, erreur: 'Action refusée pour votre rôle.' } },
    {
      cas: '409',
      r: () => json(409, { ok: false, conflit: true, erreur: 'Conflit de version : cette fiche a été modifiée ailleurs.', current: { id: 'r1', version_enregistrement: 5 }, revision: 9 }),
      attendu: { ok: false, conflit: true, current: { id: 'r1', version_enregistrement: 5 }, revision: 9, erreur: 'Conflit de version : cette fiche a été modifiée ailleurs.' },
    },
    { cas: '400', r: () => json(400, { ok: false, erreur: 'Enregistrement manquant.' }), attendu: { ok: false, refuse: true, erreur: 'Enregistrement manquant.' } },
    { cas: '500', r: () => json(500, { ok: false, erreur: 'Erreur interne du serveur Wi-Fi local.' }), attendu: { ok: false, reessayer: true, erreur: 'Erreur interne du serveur Wi-Fi local.' } },
    { cas: '200', r: () => json(200, { ok: true, idempotent: true, revision: 3 }), attendu: { ok: true, idempotent: true, revision: 3 } },
    { cas: 'network failure', r: () => Promise.reject(new TypeError('Failed to fetch')), attendu: { ok: false, horsLigne: true, erreur: 'Hors ligne : opération mise en attente de synchronisation.' } },
  ])('$cas', async ({ r, attendu }) => {
    const { f, appels } = fauxFetch(r);
    expect(await creerApiWifi(f).envoyerMutation('t0k', mutation, true)).toEqual(attendu);
    expect(appels[0]!.url).toBe('/api/wifi/mutate');
    expect((appels[0]!.init.headers as Record<string, string>).Authorization).toBe('Bearer t0k');
    expect(JSON.parse(appels[0]!.init.body as string)).toEqual({
      op_uuid: 'op-1',
      type: 'upsert',
      table: 'clients',
      record: { id: 'r1', op_uuid: 'op-1' },
      base_version: 2,
      cree_le: '2026-12-14T08:00:00.000Z',
      force: true,
    });
  });
});

describe('lireSnapshot answers', () => {
  it.each([
    { cas: '401', r: () => json(401, { ok: false, erreur: "Session expirée après 5 minutes d'inactivité." }), attendu: { ok: false, revoque: true, erreur: "Session expirée après 5 minutes d'inactivité." } },
    { cas: '403 unreadable', r: () => new Response('<html>', { status: 403 }), attendu: { ok: false, revoque: true, erreur: 'Session expirée ou révoquée par le Propriétaire.' } },
    { cas: 'network', r: () => Promise.reject(new TypeError('x')), attendu: { ok: false, erreur: 'Réseau Wi-Fi temporairement inaccessible.' } },
    { cas: '200', r: () => json(200, { ok: true, revision: 4 }), attendu: { ok: true, revision: 4 } },
  ])('$cas', async ({ r, attendu }) => {
    const { f, appels } = fauxFetch(r);
    expect(await creerApiWifi(f).lireSnapshot('t')).toEqual(attendu);
    expect(appels[0]!.init.cache).toBe('no-store');
  });
});

describe('snapshot text read chunk by chunk', () => {
  /** A body delivered in the given byte slices, as the network may cut it. */
  function enMorceaux(octets: Uint8Array, coupures: number[]): Response {
    const bornes = [0, ...coupures, octets.length];
    const flux = new ReadableStream<Uint8Array>({
      start(c) {
        for (let i = 1; i < bornes.length; i++) c.enqueue(octets.slice(bornes[i - 1], bornes[i]));
        c.close();
      },
    });
    return new Response(flux);
  }

  const texte = '{"structure":{"nomOrganisme":"Studio Lumière — Brazzaville"},"note":"Créée 🎨"}';
  const octets = new TextEncoder().encode(texte);
  const dansE = octets.indexOf(0xc3) + 1; // between the two bytes of "è"
  const dansEmoji = octets.indexOf(0xf0) + 2; // inside the four bytes of the emoji

  it.each([
    { cas: 'one chunk', coupures: [] },
    { cas: 'a cut inside a two-byte character', coupures: [dansE] },
    { cas: 'a cut inside a four-byte character, and one-byte chunks around it', coupures: [dansEmoji - 1, dansEmoji, dansEmoji + 1] },
    { cas: 'every byte alone', coupures: Array.from({ length: octets.length - 1 }, (_, i) => i + 1) },
  ])('gives the same text as text(): $cas', async ({ coupures }) => {
    expect(await lireTexteParMorceaux(enMorceaux(octets, coupures))).toBe(texte);
  });

  it('an empty body and a body-less answer give an empty text', async () => {
    expect(await lireTexteParMorceaux(new Response(''))).toBe('');
    expect(await lireTexteParMorceaux(new Response(null, { status: 204 }))).toBe('');
  });
});

describe('mutations', () => {
  it('leave out keys without a value and keep the record operation id', () => {
    const suppression = changementSuppression('clients', 'r9', new Date(0), () => 'neuf');
    expect(corpsMutation(suppression, false)).toEqual({ op_uuid: 'neuf', type: 'delete', table: 'clients', id: 'r9', cree_le: '1970-01-01T00:00:00.000Z', force: false });
    const creation = changementEcriture('clients', { id: 'n', op_uuid: 'tire' }, undefined, new Date(0));
    expect(corpsMutation(creation, false)).toEqual({ op_uuid: 'tire', type: 'upsert', table: 'clients', record: { id: 'n', op_uuid: 'tire' }, cree_le: '1970-01-01T00:00:00.000Z', force: false });
    // The queue's owner is never sent.
    expect(corpsMutation({ ...creation, compte_id: 'c-awa' } as typeof creation, false)).not.toHaveProperty('compte_id');
  });
});

describe('sign-in body', () => {
  const hacher = async (secret: string, sel: string) => `h(${secret},${sel})`;
  const base = { identifiant: '  Awa.M ', sel: 'aa', pin: '123456', motDePasse: 'initial1', codeInvite: '482913', libelleAppareil: 'iPhone / iPad' };

  it('hashes the PIN and password with the account salt and sends no clear secret', async () => {
    const corps = await corpsConnexion({ ...base, nouveauPin: '', nouveauMotDePasse: '' }, hacher, () => 'bb');
    expect(corps).toEqual({
      identifiant: 'awa.m',
      pin_hash_hex: 'h(123456,aa)',
      mot_de_passe_hash_hex: 'h(initial1,aa)',
      code_invite: '482913',
      nouveau_sel_hex: '',
      nouveau_pin_hash_hex: '',
      nouveau_mdp_hash_hex: '',
      device_label: 'iPhone / iPad',
    });
  });

  it('first access: the new secrets are hashed with a fresh salt, all four hashes started together', async () => {
    let enCours = 0;
    let maximum = 0;
    const lent = async (s: string, sel: string) => {
      maximum = Math.max(maximum, ++enCours);
      await new Promise((r) => setTimeout(r, 5));
      enCours--;
      return hacher(s, sel);
    };
    const corps = await corpsConnexion({ ...base, nouveauPin: '654321', nouveauMotDePasse: 'perso-77' }, lent, () => 'bb');
    expect(corps).toMatchObject({ nouveau_sel_hex: 'bb', nouveau_pin_hash_hex: 'h(654321,bb)', nouveau_mdp_hash_hex: 'h(perso-77,bb)' });
    expect(maximum).toBe(4);
    expect(JSON.stringify(corps)).not.toMatch(/"(123456|654321|initial1|perso-77)"/);
  });

  it('a new password shorter than 6 characters is not sent', async () => {
    const corps = await corpsConnexion({ ...base, motDePasse: '', nouveauPin: '654321', nouveauMotDePasse: 'court' }, hacher, () => 'bb');
    expect(corps).toMatchObject({ mot_de_passe_hash_hex: '', nouveau_mdp_hash_hex: '' });
  });
});

describe('device label', () => {
  it.each([
    ['Mozilla/5.0 (Linux; Android 13; SM-X200) AppleWebKit/537.36 Safari/537.36', 'Téléphone / Tablette Android'],
    ['Mozilla/5.0 (iPad; CPU OS 17_0 like Mac OS X) AppleWebKit/605.1.15', 'iPhone / iPad'],
    ['Mozilla/5.0 (iPhone; CPU iPhone OS 17_0 like Mac OS X)', 'iPhone / iPad'],
    ['Mozilla/5.0 (Windows NT 10.0; Win64; x64)', 'Ordinateur Windows'],
    ['Mozilla/5.0 (Macintosh; Intel Mac OS X 14_0)', 'Ordinateur Mac'],
    ['Mozilla/5.0 (X11; Linux x86_64)', 'Navigateur collaborateur'],
  ])('%s', (agent, libelle) => expect(libelleAppareil(agent)).toBe(libelle));
});

describe('stored queue', () => {
  it.each([
    ['missing', undefined],
    ['not JSON', '{pas du json'],
    ['not an array', '{"a":1}'],
  ])('%s reads as empty', (_cas, texte) => {
    const local = stockageMemoire();
    if (texte !== undefined) local.setItem(CLE_FILE, texte);
    expect(creerStockageCollaborateur(() => stockageMemoire(), () => local).lireFile()).toEqual([]);
  });
});
