import { describe, expect, it } from 'vitest';
import type { Compte } from '../../records/db';
import type { MutationTiree } from '../hote/documents';
import { ajouterTirage, compteApresPremierAcces, estConflit, lireChangement, lotVide, normaliserLot } from './regles';

describe('estConflit', () => {
  const local = { id: 'r', op_uuid: 'local-2', version_enregistrement: 4 };
  it.each([
    ['no local record', undefined, { op_uuid: 'd', version_enregistrement: 1 }, 'x', false],
    ['replay of the same change', local, { op_uuid: 'local-2', version_enregistrement: 4 }, 'autre', false],
    ['local unchanged since the publish', local, { op_uuid: 'd', version_enregistrement: 5 }, 'local-2', false],
    ['local edited since the publish', local, { op_uuid: 'd', version_enregistrement: 5 }, 'local-1', true],
    ['record not in the last publish', local, { op_uuid: 'd', version_enregistrement: 1 }, '', false],
    // Nothing published since the page loaded: the versions decide.
    ['unknown publish, server ahead', local, { op_uuid: 'd', version_enregistrement: 5 }, null, false],
    ['unknown publish, local as far', local, { op_uuid: 'd', version_enregistrement: 4 }, null, true],
  ] as const)('%s', (_nom, l, d, publiee, attendu) => {
    expect(estConflit(l, d, publiee)).toBe(attendu);
  });
});

describe('lireChangement', () => {
  it.each([
    [{ type: 'upsert', table: 'tarifs_comm', record: { id: 7 }, utilisateur: 'awa' }, { type: 'upsert', id: '7', utilisateur: 'awa' }],
    [{ type: 'upsert', table: 'tarifs_comm', record: { id: 'a' } }, { type: 'upsert', utilisateur: 'collab_wifi' }],
    [{ type: 'delete', table: 'tarifs_comm', id: 'a', utilisateur: '' }, { type: 'delete', utilisateur: 'collab_wifi' }],
    [{ type: 'upsert', table: 'comptes', record: { id: 'a' } }, { type: 'ignore' }],
    [{ type: 'upsert', table: 'tarifs_comm', record: [] }, { type: 'ignore' }],
    [{ type: 'upsert', table: 'tarifs_comm', record: { id: '' } }, { type: 'ignore' }],
    [{ type: 'delete', table: 'tarifs_comm' }, { type: 'ignore' }],
    [{ type: 'vider', table: 'tarifs_comm', id: 'a' }, { type: 'ignore' }],
  ])('%j', (entree, attendu) => {
    expect(lireChangement(entree as MutationTiree)).toMatchObject(attendu);
  });
});

describe('kept batch', () => {
  it('queues new changes after the old ones and keeps the latest lists', () => {
    const lot = { mutations: [{ op_uuid: '1' }], comptes_maj: [{ id: 'a', v: 1 }], invitations_maj: [{ code: '1' }] };
    const suite = ajouterTirage(lot, { mutations: [{ op_uuid: '2' }], comptes_maj: [], invitations_maj: null });
    expect(suite).toEqual({ mutations: [{ op_uuid: '1' }, { op_uuid: '2' }], comptes_maj: [{ id: 'a', v: 1 }], invitations_maj: [{ code: '1' }] });
    expect(ajouterTirage(lot, { mutations: [], comptes_maj: [{ id: 'a', v: 2 }], invitations_maj: [] })).toMatchObject({
      comptes_maj: [{ id: 'a', v: 2 }],
      invitations_maj: [],
    });
  });

  it('reads anything unreadable as an empty batch', () => {
    expect(normaliserLot('x')).toEqual(lotVide());
    expect(normaliserLot({ mutations: [1, null, { a: 1 }], comptes_maj: 'x' })).toEqual({ mutations: [{ a: 1 }], comptes_maj: null, invitations_maj: null });
  });
});

describe('compteApresPremierAcces', () => {
  const local = { id: 'c', identifiant: 'awa', role: 'lecteur', actif: false, premier_acces: true, sel_hex: 's0', pin_hash_hex: 'p0', mot_de_passe_hash_hex: 'm0' } as unknown as Compte;
  const distant = { id: 'c', role: 'gestionnaire', actif: true, premier_acces: false, sel_hex: 's1', pin_hash_hex: 'p1', mot_de_passe_hash_hex: 'm1', nom_complet: 'Autre' };
  it('takes the new salt and hashes only', () => {
    expect(compteApresPremierAcces(local, distant)).toEqual({ ...local, sel_hex: 's1', pin_hash_hex: 'p1', mot_de_passe_hash_hex: 'm1', premier_acces: false });
  });
  it.each([
    ['already personalised here', { ...local, premier_acces: false }, distant],
    ['server still at first access', local, { ...distant, premier_acces: true }],
    ['a hash missing', local, { ...distant, pin_hash_hex: '' }],
  ])('takes nothing when %s', (_nom, l, d) => {
    expect(compteApresPremierAcces(l as Compte, d)).toBeNull();
  });
});
