// Loading and deleting records against a fake IndexedDB, and through a fake collaborator client.
import 'fake-indexeddb/auto';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { ecrireFiche, lireTombstones, mettreEntrees, supprimerBase } from '../db';
import { lireStore } from '../db/outils.test-util';
import type { Changement, ReponseChangement } from '../formulaire/changement';
import { fichesExternes, fichesLocales, ordonnerParModification } from './chargement';
import { MESSAGE_SUPPRESSION_ECHOUEE, MESSAGE_SUPPRESSION_FICHE_MODIFIEE, MESSAGE_SUPPRESSION_REFUSEE, supprimerEnregistrements } from './suppression';

const T = 'campagnes_comm';

beforeEach(async () => {
  await supprimerBase();
});

describe('loading', () => {
  it('orders by modification instant, newest first, comparing the texts', () => {
    const fiches = [
      { id: 'a', modifie_le: '2026-11-01T10:00:00.000Z' },
      { id: 'b', modifie_le: '2026-12-01T09:00:00.000Z' },
      { id: 'c' },
      { id: 'd', modifie_le: '2026-12-01T09:00:00.000Z' },
    ];
    expect(ordonnerParModification(fiches).map((f) => f.id)).toEqual(['b', 'd', 'a', 'c']);
  });

  it('shows the snapshot list of the table without practice records', () => {
    const tables = {
      [T]: [
        { id: 'a', modifie_le: '1', est_formation: true },
        { id: 'b', modifie_le: '2' },
        null,
        'texte',
        { id: 'c', modifie_le: '3', est_formation: false },
      ],
      tarifs_comm: [{ id: 'x' }],
    };
    expect(fichesExternes(tables, T).map((f) => f.id)).toEqual(['c', 'b']);
    expect(fichesExternes(tables, 'stocks_supports')).toEqual([]);
    expect(fichesExternes({ [T]: 'pas une liste' }, T)).toEqual([]);
    expect(fichesExternes(undefined, T)).toEqual([]);
  });

  it('reads the local records of the current mode only (a missing flag is not training)', async () => {
    await mettreEntrees(T, [
      { id: 'reel', modifie_le: '2026-01-01' },
      { id: 'reel2', modifie_le: '2026-02-01', est_formation: false },
      { id: 'pratique', modifie_le: '2026-03-01', est_formation: true },
    ]);
    expect((await fichesLocales(T, false)).map((f) => f.id)).toEqual(['reel2', 'reel']);
    expect((await fichesLocales(T, true)).map((f) => f.id)).toEqual(['pratique']);
    await expect(fichesLocales('inconnue', false)).rejects.toThrow('Table inconnue');
  });
});

describe('deleting', () => {
  const contexte = { utilisateur: 'gerant', modeFormation: false };

  it('deletes every id at once on the main device, with tombstones', async () => {
    for (const id of ['a', 'b', 'c']) await ecrireFiche(T, { id, nom_client: id }, 'gerant');
    const r = await supprimerEnregistrements(T, ['a', 'c'], contexte);
    expect(r).toEqual({ ok: true, message: '2 élément(s) supprimé(s) définitivement.' });
    expect((await lireStore(T)).map((f) => f.id)).toEqual(['b']);
    expect((await lireTombstones()).map((t) => [t.id, t.deleted_by])).toEqual([
      ['a', 'gerant'],
      ['c', 'gerant'],
    ]);
  });

  it('refuses a deletion made from a list older than a record changed meanwhile', async () => {
    await ecrireFiche(T, { id: 'a', nom_client: 'a' }, 'gerant');
    await ecrireFiche(T, { id: 'b', nom_client: 'b' }, 'gerant');
    await ecrireFiche(T, { id: 'b', nom_client: 'modifiée au téléphone' }, 'awa');
    const affichees = new Map([['a', 1], ['b', 1]]);
    const r = await supprimerEnregistrements(T, ['a', 'b'], { ...contexte, versionAffichee: (id) => affichees.get(id) });
    expect(r).toEqual({ ok: false, message: MESSAGE_SUPPRESSION_FICHE_MODIFIEE });
    expect((await lireStore(T)).map((f) => f.id)).toEqual(['a', 'b']);
    affichees.set('b', 2);
    expect((await supprimerEnregistrements(T, ['a', 'b'], { ...contexte, versionAffichee: (id) => affichees.get(id) })).ok).toBe(true);
  });

  it('uses the local delete in training mode even on a collaborator device', async () => {
    await ecrireFiche(T, { id: 'p', nom_client: 'pratique' }, 'op', true);
    const handler = vi.fn();
    const r = await supprimerEnregistrements(T, ['p'], { utilisateur: 'op', modeFormation: true, onMutationExterne: handler });
    expect(r.ok).toBe(true);
    expect(handler).not.toHaveBeenCalled();
    expect(await lireStore(T)).toEqual([]);
  });

  it('reports a storage failure instead of a success', async () => {
    const r = await supprimerEnregistrements('table_inconnue', ['a'], contexte);
    expect(r).toEqual({ ok: false, message: MESSAGE_SUPPRESSION_ECHOUEE });
  });

  type Reponse = ReponseChangement | Error;
  it.each<[string, Reponse[], { ok: boolean; message: string }, number]>([
    ['all accepted', [{ ok: true }, { ok: true }, { ok: true }], { ok: true, message: '3 élément(s) supprimé(s) définitivement.' }, 3],
    [
      'offline answers count as done',
      [{ ok: true, horsLigne: true }, { ok: false, horsLigne: true }, { ok: true }],
      { ok: true, message: '3 élément(s) supprimé(s) définitivement.' },
      3,
    ],
    ['a refusal stops the loop with its message', [{ ok: true }, { ok: false, message: 'Action refusée pour votre rôle.' }], { ok: false, message: 'Action refusée pour votre rôle.' }, 2],
    ['a refusal without message', [{ ok: false }], { ok: false, message: MESSAGE_SUPPRESSION_REFUSEE }, 1],
    ['a conflict stops the loop', [{ ok: false, conflit: true }], { ok: false, message: MESSAGE_SUPPRESSION_REFUSEE }, 1],
    ['a failing handler stops the loop', [new Error('réseau')], { ok: false, message: MESSAGE_SUPPRESSION_REFUSEE }, 1],
  ])('collaborator device: %s', async (_, reponses, attendu, envois) => {
    const recus: Changement[] = [];
    const handler = async (c: Changement): Promise<ReponseChangement> => {
      recus.push(c);
      const r = reponses[recus.length - 1]!;
      if (r instanceof Error) throw r;
      return r;
    };
    const r = await supprimerEnregistrements(T, ['a', 'b', 'c'], { utilisateur: 'collab', modeFormation: false, onMutationExterne: handler });
    expect(r).toEqual(attendu);
    expect(recus).toEqual(['a', 'b', 'c'].slice(0, envois).map((id) => ({ op_uuid: expect.any(String), type: 'delete', table: T, id, cree_le: expect.any(String) })));
    expect(new Set(recus.map((c) => c.op_uuid)).size).toBe(recus.length);
  });
});
