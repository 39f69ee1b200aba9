import { describe, expect, it } from 'vitest';
import type { Compte } from '../../../records/db';
import type { FicheModule } from '../../../records/db';
import {
  ajouterTirage,
  apresAcquittement,
  attenteVide,
  changementApplicable,
  compteApresPremierAcces,
  decider,
  ficheACollaborateur,
  normaliserAttente,
  retenirPrises,
  OPERATIONS_RETENUES,
  type ChangementApplicable,
} from './regles';

/** What the server says the change was made on top of: its copy's operation, the version edited. */
type Base = { op?: string; version?: number };
const avecBase = (base: Base) => ({ ...(base.op !== undefined ? { base_op_uuid: base.op } : {}), ...(base.version !== undefined ? { base_version: base.version } : {}) });

describe('decider', () => {
  const T = 'tarifs_comm' as const;
  const local = { id: 'r', op_uuid: 'op-local', version_enregistrement: 4, est_exemple: false, est_formation: false, cree_le: 'a', modifie_le: 'b', intitule_offre: 'Ici' } as FicheModule;
  const recu = (base: Base, champs: Record<string, unknown> = { intitule_offre: 'Là-bas' }, op = 'op-recu'): ChangementApplicable => ({
    op_uuid: op,
    type: 'upsert',
    table: T,
    record: { id: 'r', op_uuid: op, version_enregistrement: 5, ...champs },
    utilisateur: 'awa',
    cree_le: '',
    ...avecBase(base),
  });
  const suppression = (base: Base): ChangementApplicable => ({ op_uuid: 'op-del', type: 'delete', table: T, id: 'r', utilisateur: 'awa', cree_le: '', ...avecBase(base) });
  it.each([
    // Upserts: the server names the copy the change replaced; only that exact local version takes it.
    ['edit of the local version', recu({ op: 'op-local', version: 4 }), local, false, 'appliquer'],
    ['edit of a version the server numbered like a local edit it never saw', recu({ op: 'op-autre', version: 4 }), local, false, 'conflit'],
    ['replay of a change already here', recu({ op: 'op-avant' }, {}, 'op-local'), local, false, 'rien'],
    ['same content from another operation', recu({ op: 'op-autre' }, { intitule_offre: 'Ici' }), local, false, 'rien'],
    ['same content but the sample flag', recu({ op: 'op-autre' }, { intitule_offre: 'Ici', est_exemple: true, cree_le: 'z' }), local, false, 'rien'],
    ['new record', recu({}), undefined, false, 'appliquer'],
    ['new record whose id was deleted here', recu({}), undefined, true, 'appliquer'],
    ['edit of a record deleted here', recu({ op: 'op-local', version: 4 }), undefined, true, 'conflit'],
    ['edit the server no longer had, of a record deleted here', recu({ version: 3 }), undefined, true, 'conflit'],
    ['edit of a record gone without a trace here', recu({ op: 'op-local', version: 4 }), undefined, false, 'appliquer'],
    // The server no longer had the record (a delete it took), but it is here: the edit cannot be laid over it.
    ['edit the server took as new while the record is here', recu({ version: 4 }), local, false, 'conflit'],
    ['the same, same content', recu({ version: 4 }, { intitule_offre: 'Ici' }), local, false, 'rien'],
    // Deletes: only from the local version; otherwise the edit made since would be lost.
    ['delete of the local version', suppression({ op: 'op-local', version: 4 }), local, false, 'appliquer'],
    ['delete from an older view', suppression({ op: 'op-autre', version: 3 }), local, false, 'conflit'],
    ['delete without any base', suppression({}), local, false, 'conflit'],
    ['delete the server took without a copy of the record', suppression({ version: 4 }), local, false, 'conflit'],
    ['delete of a record already deleted here', suppression({ op: 'op-local' }), undefined, true, 'rien'],
    ['delete of a record never here', suppression({}), undefined, false, 'appliquer'],
  ] as const)('%s', (_nom, changement, l, supprimee, attendu) => {
    const d = decider(changement, l, supprimee);
    expect(d.action).toBe(attendu);
  });

  it('keeps both sides of a conflict, a deletion by its operation', () => {
    const d = decider(suppression({ op: 'op-autre' }), local, false);
    expect(d).toEqual({ action: 'conflit', conflit: { table: T, id: 'r', local, distant: { id: 'r', op_uuid: 'op-del' }, source: 'wifi', suppression: 'distant' } });
    const e = decider(recu({ op: 'op-local' }), undefined, true);
    expect(e).toMatchObject({ action: 'conflit', conflit: { local: { id: 'r' }, distant: { intitule_offre: 'Là-bas' }, suppression: 'local' } });
  });
});

describe('ficheACollaborateur', () => {
  it.each([
    ['a real record stays real', { est_exemple: false }, { est_exemple: true }, false],
    ['a sample stays a sample', { est_exemple: true }, { est_exemple: false }, true],
    ['a new record is real', undefined, { est_exemple: true }, false],
  ])('%s', (_nom, local, distant, attendu) => {
    expect(ficheACollaborateur({ id: 'x', ...distant }, local as FicheModule | undefined).est_exemple).toBe(attendu);
  });
});

describe('changementApplicable', () => {
  it.each([
    [{ type: 'upsert', table: 'tarifs_comm', record: { id: 7 }, utilisateur: 'awa' }, { type: 'upsert', record: { id: 7 }, utilisateur: 'awa' }],
    [{ type: 'upsert', table: 'tarifs_comm', record: { id: 'a' } }, { type: 'upsert', utilisateur: 'collab_wifi' }],
    [{ type: 'delete', table: 'tarifs_comm', id: 'a', utilisateur: '' }, { type: 'delete', id: 'a', utilisateur: 'collab_wifi' }],
    [{ type: 'delete', table: 'tarifs_comm', id: 9, base_op_uuid: '', base_version: 2 }, { type: 'delete', id: '9', base_op_uuid: '', base_version: 2 }],
    [{ type: 'upsert', table: 'comptes', record: { id: 'a' } }, null],
    [{ type: 'upsert', table: 'tarifs_comm', record: [] }, null],
    [{ type: 'upsert', table: 'tarifs_comm', record: { id: '' } }, null],
    [{ type: 'delete', table: 'tarifs_comm' }, null],
    [{ type: 'vider', table: 'tarifs_comm', id: 'a' }, null],
    ['pas un objet', null],
  ])('%j', (entree, attendu) => {
    const c = changementApplicable(entree);
    if (attendu === null) expect(c).toBeNull();
    else expect(c).toMatchObject(attendu);
  });
});

describe('changes kept until applied', () => {
  const attente = { ...attenteVide(), mutations: [{ op_uuid: '1' }], comptes_maj: [{ id: 'a', v: 1 }], invitations_maj: [{ code: '1' }], prises: ['0'] };
  it('queues new changes after the old ones, once each, and keeps the latest lists', () => {
    const suite = ajouterTirage(attente, { mutations: [{ op_uuid: '0' }, { op_uuid: '1' }, { op_uuid: '2' }, { op_uuid: '2' }], comptes_maj: [], invitations_maj: null });
    expect(suite).toEqual({
      mutations: [{ op_uuid: '1' }, { op_uuid: '2' }],
      comptes_maj: [{ id: 'a', v: 1 }],
      invitations_maj: [{ code: '1' }],
      // Given again by a server that never heard back: taken already, still to acknowledge.
      a_acquitter: ['0', '1', '2'],
      prises: ['0'],
    });
    expect(ajouterTirage(attente, { mutations: [], comptes_maj: [{ id: 'a', v: 2 }], invitations_maj: [] })).toMatchObject({
      comptes_maj: [{ id: 'a', v: 2 }],
      invitations_maj: [],
    });
    expect(apresAcquittement(suite, ['0', '2']).a_acquitter).toEqual(['1']);
  });

  it('remembers a bounded number of taken operations', () => {
    const beaucoup = Array.from({ length: OPERATIONS_RETENUES }, (_, i) => `o${i}`);
    const prises = retenirPrises(beaucoup, ['neuve', '']);
    expect(prises).toHaveLength(OPERATIONS_RETENUES);
    expect(prises.at(-1)).toBe('neuve');
    expect(prises[0]).toBe('o1');
  });

  it('reads anything unreadable as nothing waiting, and what an earlier version stored', () => {
    expect(normaliserAttente('x')).toEqual(attenteVide());
    expect(normaliserAttente({ mutations: [1, null, { a: 1 }, []], comptes_maj: 'x', a_acquitter: ['a', 3, ''], prises: 'p' })).toEqual({
      mutations: [{ a: 1 }],
      comptes_maj: null,
      invitations_maj: null,
      a_acquitter: ['a'],
      prises: [],
    });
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
