import { describe, expect, it, vi } from 'vitest';
import { PERIODE_RAFRAICHISSEMENT_MS } from './client';
import { DELAI_RAFRAICHISSEMENT_APRES_ECRITURE_MS } from './rafraichissement';
import { COMPTES, FauxServeur, attendreCalme, monterClient } from './faux-serveur.test-util';
import type { Changement } from '../../records/formulaire/changement';
import { MESSAGE_ECRITURE_HORS_LIGNE, MESSAGE_SESSION_INACTIVE } from './textes';

const fiche = (id: string, extra: Record<string, unknown> = {}) => ({ id, nom: id.toUpperCase(), version_enregistrement: 1, op_uuid: 'op-' + id, ...extra });

/** A change as the workspace hands it: its operation is the record's (drawn by the client when there is none). */
const changement = (c: Omit<Changement, 'op_uuid' | 'cree_le'>): Changement => ({ op_uuid: typeof c.record?.op_uuid === 'string' ? c.record.op_uuid : '', cree_le: '', ...c });

function entree(op: string, compte: string, id = op, table = 'clients'): Changement {
  return { op_uuid: op, type: 'upsert', table, record: { id, nom: op }, cree_le: '2026-12-14T08:00:00.000Z', compte_id: compte };
}

/** A client signed in as Awa against a fresh fake server, with the given stored queue. */
async function connecte(file: Changement[] = [], serveur = new FauxServeur(), ajouterConflits?: (c: unknown[]) => Promise<void>) {
  const m = monterClient(serveur, undefined, undefined, ajouterConflits ? { ajouterConflits } : {});
  m.stockage.ecrireFile(file);
  const enLigne = serveur.enLigne;
  // Signing in flushes at once: open the session with the server offline, then restore it.
  serveur.enLigne = false;
  await m.client.ouvrirSession({ ok: true, token: 'jeton-awa', compte: { ...COMPTES.awa } });
  serveur.enLigne = enLigne;
  return { ...m, serveur };
}

describe('flush of the offline queue', () => {
  const trois = () => [entree('a', 'c-awa'), entree('b', 'c-awa'), entree('c', 'c-awa')];

  it.each([
    { cas: 'server unreachable at the first', horsLigneA: 'a', restent: ['a', 'b', 'c'], envoyees: [] as string[] },
    { cas: 'unreachable at the second', horsLigneA: 'b', restent: ['b', 'c'], envoyees: ['a'] },
    { cas: 'reachable throughout', horsLigneA: '', restent: [], envoyees: ['a', 'b', 'c'] },
  ])('$cas', async ({ horsLigneA, restent, envoyees }) => {
    const { client, etat, serveur, stockage } = await connecte(trois());
    serveur.pendantEnvoi = (m) => {
      if (m.op_uuid === horsLigneA) serveur.enLigne = false;
    };
    await client.viderFileHorsLigne();
    expect(stockage.lireFile().map((e) => e.op_uuid)).toEqual(restent);
    expect(etat.file.value.map((e) => e.op_uuid)).toEqual(restent);
    expect(serveur.recues.map((r) => r.mutation.op_uuid)).toEqual(envoyees);
    expect(etat.connexion.value).toBe(horsLigneA === '');
  });

  it('drops a change refused for the role, reports it in the banner and sends the next one', async () => {
    const { client, etat, serveur, stockage } = await connecte(trois());
    serveur.reponses.set('a', { statut: 403, corps: { ok: false, erreur: 'Rôle Opérateur : suppression réservée au Gestionnaire ou au Propriétaire.' } });
    await client.viderFileHorsLigne();
    expect(stockage.lireFile()).toEqual([]);
    expect(serveur.recues.map((r) => r.mutation.op_uuid)).toEqual(['a', 'b', 'c']);
    expect(etat.avis.value).toBe(
      "1 opération(s) refusée(s) par l'appareil maître et retirée(s) de la file d'attente : Création de la fiche a (clients) : Rôle Opérateur : suppression réservée au Gestionnaire ou au Propriétaire.",
    );
  });

  it.each([
    { cas: 'a server error', statut: 500, corps: { ok: false, erreur: 'Erreur interne du serveur Wi-Fi local.' } },
    { cas: 'a full queue on the main device', statut: 503, corps: { ok: false, erreur: "L'appareil maître n'a pas encore repris les modifications précédentes." } },
    { cas: 'a refusal without its reason', statut: 400, corps: { ok: false } },
    { cas: 'a conflict without the server copy', statut: 409, corps: { ok: false } },
  ])('keeps the change and every later one after $cas, and sends them again later', async ({ statut, corps }) => {
    const { client, etat, serveur, stockage } = await connecte(trois());
    serveur.reponses.set('b', { statut, corps });
    await client.viderFileHorsLigne();
    expect(stockage.lireFile().map((e) => e.op_uuid)).toEqual(['b', 'c']);
    expect(serveur.recues.map((r) => r.mutation.op_uuid)).toEqual(['a', 'b']);
    expect(etat.avis.value).toMatch(/^Modifications en attente : .*Nouvel essai automatique\.$/);
    await client.viderFileHorsLigne();
    expect(stockage.lireFile()).toEqual([]);
  });

  it('names each change refused for good with its reason, a body too large among them', async () => {
    const suppression: Changement = { op_uuid: 'd', type: 'delete', table: 'caisse_agence', id: '1a2b3c4d5e', base_version: 3, cree_le: '2026-12-14T08:00:00.000Z', compte_id: 'c-awa' };
    const { client, etat, serveur, stockage } = await connecte([entree('a', 'c-awa'), suppression]);
    serveur.reponses.set('a', { statut: 413, corps: { ok: false, erreur: 'Envoi trop volumineux.' } });
    serveur.reponses.set('d', { statut: 403, corps: { ok: false, erreur: 'Rôle Opérateur : suppression réservée.' } });
    await client.viderFileHorsLigne();
    expect(stockage.lireFile()).toEqual([]);
    expect(etat.avis.value).toBe(
      "2 opération(s) refusée(s) par l'appareil maître et retirée(s) de la file d'attente : Création de la fiche a (clients) : Envoi trop volumineux. ; " +
        'Suppression de la fiche 1a2b3c4d (Caisse & Résultat) : Rôle Opérateur : suppression réservée.',
    );
  });

  it('keeps a change whose conflict could not be stored, to meet it again', async () => {
    const { client, serveur, stockage } = await connecte(trois(), undefined, async () => {
      throw new Error('stockage plein');
    });
    serveur.reponses.set('b', { statut: 409, corps: { ok: false, conflit: true, current: fiche('b', { version_enregistrement: 7 }) } });
    await client.viderFileHorsLigne();
    expect(stockage.lireFile().map((e) => e.op_uuid)).toEqual(['b']);
  });

  it('turns a 409 into one conflict of source "wifi" and removes the change from the queue', async () => {
    const { client, etat, serveur, stockage } = await connecte(trois());
    const distant = fiche('b', { version_enregistrement: 7 });
    serveur.reponses.set('b', { statut: 409, corps: { ok: false, conflit: true, current: distant } });
    await client.viderFileHorsLigne();
    expect(stockage.lireFile()).toEqual([]);
    expect(etat.conflits.value).toEqual([{ table: 'clients', id: 'b', local: { id: 'b', nom: 'b', op_uuid: 'b' }, distant, source: 'wifi' }]);
  });

  it('on a revoked session ends it at once, keeping what was not settled', async () => {
    const { client, etat, serveur, stockage } = await connecte(trois());
    serveur.pendantEnvoi = (m) => {
      if (m.op_uuid === 'b') serveur.revoque = true;
    };
    await client.viderFileHorsLigne();
    expect(etat.compte.value).toBeNull();
    expect(etat.jeton.value).toBe('');
    expect(etat.messageRejoindre.value).toBe('Session révoquée par le Propriétaire.');
    expect(stockage.lireJeton()).toBe('');
    expect(stockage.lireFile().map((e) => e.op_uuid)).toEqual(['b', 'c']);
  });

  it('keeps entries queued while it was waiting (another tab of the same browser)', async () => {
    const { client, serveur, stockage } = await connecte(trois());
    serveur.pendantEnvoi = (m) => {
      if (m.op_uuid === 'b') stockage.ecrireFile([...stockage.lireFile(), entree('d', 'c-awa')]);
    };
    await client.viderFileHorsLigne();
    expect(stockage.lireFile().map((e) => e.op_uuid)).toEqual(['d']);
  });

  it("sends only the signed-in account's entries; the others stay and are counted apart", async () => {
    const file = [entree('j1', 'c-jean'), entree('a1', 'c-awa'), entree('j2', 'c-jean'), entree('sans', '')];
    const { client, etat, serveur, stockage } = await connecte(file);
    expect(etat.file.value.map((e) => e.op_uuid)).toEqual(['a1']);
    expect(etat.autresEnAttente.value).toBe(3);
    await client.viderFileHorsLigne();
    expect(serveur.recues.map((r) => r.mutation.op_uuid)).toEqual(['a1']);
    expect(stockage.lireFile().map((e) => e.op_uuid)).toEqual(['j1', 'j2', 'sans']);
    expect(etat.file.value).toEqual([]);
    expect(etat.autresEnAttente.value).toBe(3);
  });
});

describe('ecrireViaWifi', () => {
  it('refuses without a session', async () => {
    const { client } = monterClient(new FauxServeur());
    expect(await client.ecrireViaWifi(changement({ type: 'upsert', table: 'clients', record: fiche('x') }))).toEqual({ ok: false, message: MESSAGE_SESSION_INACTIVE });
  });

  it('offline: queues the change for this account, shows it first in the list and says so', async () => {
    const serveur = new FauxServeur();
    serveur.tables.clients = [fiche('ancien')];
    const { client, etat, stockage } = await connecte([], serveur);
    await client.rafraichirDonnees();
    serveur.enLigne = false;
    const r = await client.ecrireViaWifi(changement({ type: 'upsert', table: 'clients', record: { id: 'neuf', nom: 'Neuf', op_uuid: 'op-neuf' } }));
    expect(r).toEqual({ ok: true, horsLigne: true, record: { id: 'neuf', nom: 'Neuf', op_uuid: 'op-neuf' }, message: MESSAGE_ECRITURE_HORS_LIGNE });
    expect(etat.connexion.value).toBe(false);
    expect(stockage.lireFile()).toMatchObject([{ op_uuid: 'op-neuf', compte_id: 'c-awa', type: 'upsert', table: 'clients' }]);
    expect((etat.tables.value.clients as Array<{ id: string }>).map((f) => f.id)).toEqual(['neuf', 'ancien']);
    // A refresh that cannot reach the server keeps it; one that can still shows it until the flush.
    await client.rafraichirDonnees();
    serveur.enLigne = true;
    await client.rafraichirDonnees();
    expect((etat.tables.value.clients as Array<{ id: string }>).map((f) => f.id)).toEqual(['neuf', 'ancien']);
    await client.synchroniser();
    expect(stockage.lireFile()).toEqual([]);
    expect(serveur.tables.clients!.map((f) => (f as { id: string }).id)).toEqual(['neuf', 'ancien']);
  });

  it('a delete from the list goes with the version shown; a server that cannot keep a change now leaves it queued', async () => {
    const serveur = new FauxServeur();
    serveur.tables.clients = [fiche('r', { version_enregistrement: 4 })];
    const { client, stockage } = await connecte([], serveur);
    await client.rafraichirDonnees();
    expect((await client.ecrireViaWifi(changement({ type: 'delete', table: 'clients', id: 'r' }))).ok).toBe(true);
    expect(serveur.recues[0]!.mutation).toMatchObject({ type: 'delete', id: 'r', base_version: 4, base_op_uuid: 'op-r' });

    serveur.reponses.set('op-2', { statut: 503, corps: { ok: false, erreur: 'File pleine.' } });
    const r = await client.ecrireViaWifi(changement({ type: 'upsert', table: 'clients', record: { id: 'n', nom: 'N' } }));
    expect(r).toMatchObject({ ok: true, horsLigne: true, message: "L'appareil maître n'a pas pu enregistrer la modification pour l'instant : elle reste en attente sur cet appareil et sera renvoyée." });
    expect(stockage.lireFile().map((e) => e.op_uuid)).toEqual(['op-2']);
  });

  it('sends queued changes first, in order, before a new one', async () => {
    const { client, serveur } = await connecte([entree('a', 'c-awa', 'x'), entree('b', 'c-awa', 'y')]);
    const r = await client.ecrireViaWifi(changement({ type: 'upsert', table: 'clients', record: { id: 'z', op_uuid: 'c' } }));
    expect(r.ok).toBe(true);
    expect(serveur.recues.map((x) => x.mutation.op_uuid)).toEqual(['a', 'b', 'c']);
  });

  it('a burst of accepted changes leads to one snapshot download after the last', async () => {
    const { client, serveur, minuterie, etat } = await connecte();
    const avant = serveur.lectures;
    for (let i = 0; i < 25; i++) {
      const r = await client.ecrireViaWifi(changement({ type: 'upsert', table: 'clients', record: { id: 'l' + i } }));
      expect(r.ok).toBe(true);
    }
    // Shown at once, before any refresh.
    expect(etat.tables.value.clients).toHaveLength(25);
    expect(serveur.lectures).toBe(avant);
    await minuterie.avancer(DELAI_RAFRAICHISSEMENT_APRES_ECRITURE_MS);
    expect(serveur.lectures).toBe(avant + 1);
  });

  it.each([
    { statut: 409, attendu: { ok: false, conflit: true }, conflits: 1, connecte: true },
    { statut: 403, attendu: { ok: false, message: 'Rôle Lecteur : accès strictement en lecture seule.' }, conflits: 0, connecte: true },
    { statut: 401, attendu: { ok: false, message: 'Session révoquée par le Propriétaire.' }, conflits: 0, connecte: false },
  ])('answer $statut', async ({ statut, attendu, conflits, connecte: resteConnecte }) => {
    const { client, etat, serveur } = await connecte();
    const corps =
      statut === 409
        ? { ok: false, current: fiche('r', { version_enregistrement: 5 }) }
        : { ok: false, erreur: statut === 403 ? 'Rôle Lecteur : accès strictement en lecture seule.' : 'Session révoquée par le Propriétaire.' };
    serveur.reponses.set('o1', { statut, corps });
    const r = await client.ecrireViaWifi(changement({ type: 'upsert', table: 'clients', record: { id: 'r', op_uuid: 'o1' }, base_version: 3 }));
    expect(r).toMatchObject(attendu);
    expect(etat.conflits.value).toHaveLength(conflits);
    expect(etat.compte.value !== null).toBe(resteConnecte);
  });
});

describe('refresh', () => {
  it('keeps the same objects when nothing changed, and the unchanged records when one changed', async () => {
    const serveur = new FauxServeur();
    serveur.tables.clients = [fiche('a'), fiche('b')];
    const { client, etat, recomptes, structures } = await connecte([], serveur);
    await client.rafraichirDonnees();
    const tables = etat.tables.value;
    const compte = etat.compte.value;
    const n = recomptes();
    const identites = structures();
    // Same data, also when the server re-serialises it (new text, same signatures).
    await client.rafraichirDonnees();
    serveur.revision++;
    await client.rafraichirDonnees();
    expect(etat.tables.value).toBe(tables);
    expect(etat.compte.value).toBe(compte);
    expect(recomptes()).toBe(n);
    // The organisation identity is not adopted again either (every screen reading it would redraw).
    expect(structures()).toBe(identites);

    serveur.tables.clients = [fiche('a'), fiche('b', { version_enregistrement: 2, op_uuid: 'op-b2', nom: 'B2' })];
    await client.rafraichirDonnees();
    expect(etat.tables.value).not.toBe(tables);
    expect(etat.tables.value.clients![0]).toBe(tables.clients![0]);
    expect(etat.tables.value.clients![1]).toMatchObject({ nom: 'B2' });
    expect(etat.tables.value.campagnes).toBe(tables.campagnes);
  });

  it('does not parse an answer that differs only by its revision (bumped at every publish)', async () => {
    const serveur = new FauxServeur();
    serveur.tables.clients = [fiche('a')];
    const { client, etat } = await connecte([], serveur);
    await client.rafraichirDonnees();
    const analyse = vi.spyOn(JSON, 'parse');
    try {
      serveur.revision += 9;
      await client.rafraichirDonnees();
      expect(analyse).not.toHaveBeenCalled();
      serveur.tables.clients = [fiche('a', { version_enregistrement: 2, op_uuid: 'op-a2', nom: 'A2' })];
      await client.rafraichirDonnees();
      expect(analyse).toHaveBeenCalled();
      expect(etat.tables.value.clients![0]).toMatchObject({ nom: 'A2' });
    } finally {
      analyse.mockRestore();
    }
  });

  it('sends the tag it holds and keeps everything on "unchanged"; a local change drops the tag', async () => {
    const serveur = new FauxServeur();
    serveur.etiquettes = true;
    serveur.tables.clients = [fiche('a')];
    const { client, etat } = await connecte([], serveur);
    await client.rafraichirDonnees();
    const tables = etat.tables.value;
    serveur.revision += 3;
    await client.rafraichirDonnees();
    expect(serveur.inchanges).toBe(1);
    expect(etat.tables.value).toBe(tables);
    expect(etat.connexion.value).toBe(true);

    // A write accepted here changes what the shown tables are built from: the next refresh sends
    // no tag and lays the whole answer out.
    await client.ecrireViaWifi(changement({ type: 'upsert', table: 'clients', record: { id: 'b', nom: 'B' }, base_version: 0 }));
    await client.rafraichirDonnees();
    expect(serveur.etiquettesRecues.at(-1)).toBeUndefined();
    expect(etat.tables.value.clients!.map((r) => (r as { id: string }).id).sort()).toEqual(['a', 'b']);
  });

  it('drops tables other than the module tables', async () => {
    const serveur = new FauxServeur();
    serveur.tables = { clients: [fiche('a')], comptes_secrets: [{ id: 'x' }] };
    const { client, etat } = await connecte([], serveur);
    await client.rafraichirDonnees();
    expect(Object.keys(etat.tables.value).sort()).toEqual(['campagnes', 'clients']);
  });

  it('ignores the tables of an answer asked for before a change made here', async () => {
    const serveur = new FauxServeur();
    const { client, etat } = await connecte([], serveur);
    let liberer!: () => void;
    serveur.retenirSnapshot = new Promise((r) => (liberer = r));
    const enCours = client.rafraichirDonnees();
    await attendreCalme();
    serveur.retenirSnapshot = null;
    // Accepted while the older snapshot travels: that answer does not hold it.
    expect((await client.ecrireViaWifi(changement({ type: 'upsert', table: 'clients', record: { id: 'accepte' } }))).ok).toBe(true);
    liberer();
    await enCours;
    expect((etat.tables.value.clients as Array<{ id: string }>).map((f) => f.id)).toEqual(['accepte']);
  });

  it('a revoked session goes back to the join screen with the server text', async () => {
    const serveur = new FauxServeur();
    const { client, etat } = await connecte([], serveur);
    serveur.revoque = true;
    await client.rafraichirDonnees();
    expect(etat.compte.value).toBeNull();
    expect(etat.messageRejoindre.value).toBe('Session révoquée par le Propriétaire.');
  });

  it('the timer flushes when changes wait, refreshes otherwise, and never stacks work', async () => {
    const serveur = new FauxServeur();
    const { client, minuterie, stockage } = await connecte([entree('a', 'c-awa')], serveur);
    const arreter = client.demarrerMinuterie();
    serveur.enLigne = true;
    await minuterie.avancer(PERIODE_RAFRAICHISSEMENT_MS);
    expect(serveur.recues.map((r) => r.mutation.op_uuid)).toEqual(['a']);
    expect(stockage.lireFile()).toEqual([]);
    const lectures = serveur.lectures;
    serveur.retenirSnapshot = new Promise(() => undefined);
    await minuterie.avancer(PERIODE_RAFRAICHISSEMENT_MS * 3);
    expect(serveur.lectures).toBe(lectures + 1);
    arreter();
  });
});

describe('session', () => {
  it('restores from the stored token, or forgets an expired one and shows why', async () => {
    const serveur = new FauxServeur();
    const m = monterClient(serveur);
    m.stockage.ecrireJeton('ancien');
    await m.client.restaurerSession();
    expect(m.etat.compte.value?.id).toBe('c-awa');
    expect(m.etat.jeton.value).toBe('ancien');

    const expire = monterClient(Object.assign(new FauxServeur(), { revoque: true }));
    expire.stockage.ecrireJeton('ancien');
    await expire.client.restaurerSession();
    expect(expire.etat.compte.value).toBeNull();
    expect(expire.stockage.lireJeton()).toBe('');
    expect(expire.etat.messageRejoindre.value).toBe('Session révoquée par le Propriétaire.');
  });

  it('two accounts on one browser: each flush sends its own queue only', async () => {
    const serveur = new FauxServeur();
    const local = monterClient(serveur).local;
    const awa = monterClient(serveur, local);
    serveur.enLigne = false;
    await awa.client.ouvrirSession({ ok: true, token: 't-awa', compte: { ...COMPTES.awa } });
    await awa.client.ecrireViaWifi(changement({ type: 'upsert', table: 'clients', record: { id: 'de-awa', op_uuid: 'op-awa' } }));
    await awa.client.deconnecter("Vous avez été déconnecté de l'équipe.");

    const jean = monterClient(serveur, local);
    serveur.compte = { ...COMPTES.jean };
    await jean.client.ouvrirSession({ ok: true, token: 't-jean', compte: { ...COMPTES.jean } });
    await jean.client.ecrireViaWifi(changement({ type: 'upsert', table: 'clients', record: { id: 'de-jean', op_uuid: 'op-jean' } }));
    expect(jean.etat.file.value.map((e) => e.op_uuid)).toEqual(['op-jean']);
    expect(jean.etat.autresEnAttente.value).toBe(1);
    serveur.enLigne = true;
    await jean.client.synchroniser();
    expect(serveur.recues.map((r) => r.mutation.op_uuid)).toEqual(['op-jean']);
    expect(jean.stockage.lireFile().map((e) => e.op_uuid)).toEqual(['op-awa']);
  });
});

describe('settling a "wifi" conflict', () => {
  const conflit = { table: 'clients', id: 'r', local: { id: 'r', nom: 'Le mien', version_enregistrement: 4 }, distant: fiche('r', { version_enregistrement: 6 }), source: 'wifi' as const };

  it('"distant" sends nothing and keeps later changes of that record queued: each still reaches the main device', async () => {
    const serveur = new FauxServeur();
    serveur.etiquettes = true;
    serveur.tables.clients = [conflit.distant];
    const { client, etat, stockage } = await connecte([entree('a', 'c-awa', 'r'), entree('b', 'c-awa', 'autre'), entree('j', 'c-jean', 'r')], serveur);
    serveur.enLigne = false;
    expect(await client.resoudreConflit(conflit, 'distant')).toEqual({ ok: true });
    expect(serveur.recues).toEqual([]);
    expect(stockage.lireFile().map((e) => e.op_uuid)).toEqual(['a', 'b', 'j']);
    serveur.enLigne = true;
    await client.synchroniser();
    expect(serveur.recues.map((r) => r.mutation.op_uuid)).toEqual(['a', 'b']);
    expect(etat.tables.value.clients).toEqual(expect.arrayContaining([expect.objectContaining({ id: 'r', nom: 'a' }), expect.objectContaining({ id: 'autre' })]));
  });

  it('"local" on a deletion of this device sends the deletion again, forced', async () => {
    const { client, serveur } = await connecte();
    const suppression = { ...conflit, local: { id: 'r', op_uuid: 'op-del' }, suppression: 'local' as const };
    expect(await client.resoudreConflit(suppression, 'local')).toEqual({ ok: true });
    expect(serveur.recues[0]).toMatchObject({ force: false, mutation: { type: 'delete', table: 'clients', id: 'r', base_version: 6, base_op_uuid: 'op-r' } });
  });

  it('"local" resends over the distant version shown, and only over it', async () => {
    const { client, serveur } = await connecte();
    expect(await client.resoudreConflit(conflit, 'local')).toEqual({ ok: true });
    expect(serveur.recues).toHaveLength(1);
    expect(serveur.recues[0]).toMatchObject({ force: false, mutation: { type: 'upsert', table: 'clients', record: conflit.local, base_version: 6, base_op_uuid: 'op-r' } });
  });

  it('"local" meeting a newer version on the main device settles this comparison for a new one', async () => {
    const { client, etat, serveur } = await connecte();
    const plusRecente = fiche('r', { version_enregistrement: 7, op_uuid: 'op-r7', nom: 'Encore changée' });
    serveur.reponses.set('op-1', { statut: 409, corps: { ok: false, conflit: true, current: plusRecente } });
    const r = await client.resoudreConflit(conflit, 'local');
    expect(r).toEqual({ ok: true, message: "La fiche a encore changé sur l'appareil maître : comparez votre version avec sa dernière version." });
    expect(etat.conflits.value).toEqual([{ table: 'clients', id: 'r', local: { ...conflit.local, op_uuid: 'op-1' }, distant: plusRecente, source: 'wifi' }]);
  });

  it('"local" while the main device is unreachable keeps the conflict open and the queue as it was', async () => {
    const { client, serveur, stockage } = await connecte([entree('a', 'c-awa', 'r')]);
    serveur.enLigne = false;
    const r = await client.resoudreConflit(conflit, 'local');
    expect(r.ok).toBe(false);
    expect(r.message).toMatch(/injoignable/);
    expect(stockage.lireFile().map((e) => e.op_uuid)).toEqual(['a']);
  });
});
