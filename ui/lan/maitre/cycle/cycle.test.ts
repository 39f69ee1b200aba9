import 'fake-indexeddb/auto';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { CLE_INVITATIONS, creerInvitation, lireInvitations, type Invitation } from '../../../accounts/invitations';
import { MAX_FICHES_SUIVIES, appliquerEcritures, ecrireCompte, ecrireFiche, ecrireMeta, lireComptes, lireFiches, lireMeta, lireTombstones, revisionDonnees, supprimerBase, lireJournalComplet, type Compte, type FicheModule } from '../../../records/db';
import { conflits } from '../../../accounts/conflits/etat';
import { comptes } from '../../../accounts/etat-session';
import { etatServeurWifi } from '../etat-serveur';
import { reinitialiserEtat } from '../../../shell/etat';
import { CLE_EN_ATTENTE } from './regles';
import { construireSnapshot, cycleSynchronisation, oublierCacheSnapshot } from '.';

type Ligne = { id: string } & Record<string, unknown>;

/**
 * A scripted host: pulls answer what the test queued; publishes are recorded and applied to the
 * tables it serves, whole or as changes on top of the publication they name, as the LAN server does.
 */
class HoteSimule {
  tirages: unknown[] = [];
  publies: Record<string, unknown>[] = [];
  commandes: string[] = [];
  acquittees: string[] = [];
  revision = 1;
  tables: Record<string, Ligne[]> = {};
  tombstones: unknown[] = [];
  /** Changes when the server "restarts" (its tables are then empty). */
  instance = 'a';
  publication = 0;
  nom = () => `${this.instance}-${this.publication}`;
  redemarrer(): void {
    this.instance += 'a';
    this.publication = 0;
    this.tables = {};
  }
  invoke = async (commande: string, args: Record<string, unknown>): Promise<unknown> => {
    if (commande === 'appliquer_changements_wifi') {
      const doc = JSON.parse(String(args.changementsJson)) as { publication_base: string; changements: Record<string, { ecrire: Ligne[]; supprimer: string[] }>; tombstones?: unknown[] };
      if (this.publication === 0 || doc.publication_base !== this.nom()) throw new Error('Publication de référence dépassée');
      this.publies.push(doc);
      this.commandes.push(commande);
      for (const [table, { ecrire, supprimer }] of Object.entries(doc.changements)) {
        const restent = (this.tables[table] ?? []).filter((r) => !supprimer.includes(r.id) && !ecrire.some((e) => e.id === r.id));
        this.tables[table] = [...restent, ...ecrire].sort((a, b) => (a.id < b.id ? -1 : 1));
      }
      if (doc.tombstones) this.tombstones = doc.tombstones;
      this.publication++;
      return JSON.stringify({ ok: true, revision: ++this.revision, publication: this.nom() });
    }
    if (commande === 'acquitter_mutations_wifi') {
      const ops = JSON.parse(String(args.opUuidsJson)) as string[];
      this.acquittees.push(...ops);
      return JSON.stringify({ ok: true, retirees: ops.length });
    }
    if (commande === 'tirer_mutations_wifi') {
      const t = (this.tirages.shift() as object | undefined) ?? {};
      return JSON.stringify({ mutations: [], comptes_maj: null, invitations_maj: null, sessions: [], revision: this.revision, ...t });
    }
    if (commande === 'maj_snapshot_wifi') {
      const doc = JSON.parse(String(args.snapshotJson)) as { tables?: Record<string, Ligne[]>; tombstones?: unknown[] };
      this.publies.push(doc);
      this.commandes.push(commande);
      if (doc.tables) {
        this.tables = doc.tables;
        this.tombstones = doc.tombstones ?? [];
        this.publication++;
      }
      return JSON.stringify({ ok: true, revision: ++this.revision, publication: this.nom() });
    }
    throw new Error(`commande inattendue ${commande}`);
  };
}

let hote: HoteSimule;
const TABLE = 'clients_prestataires';
/** A pulled upsert; `base` is the `op_uuid` of the copy it replaced on the server (none: a new record). */
const upsert = (record: Record<string, unknown>, utilisateur = 'awa', op = `op-${String(record.id)}-${Math.random()}`, base?: string) => ({
  op_uuid: op,
  type: 'upsert',
  table: TABLE,
  record: { ...record, op_uuid: op },
  utilisateur,
  ...(base !== undefined ? { base_op_uuid: base } : {}),
});

const awa: Compte = {
  id: 'c-awa',
  identifiant: 'awa',
  nom_affiche: 'awa',
  nom_complet: 'Awa Diop',
  role: 'operateur',
  sel_hex: 'aa',
  pin_hash_hex: 'p0',
  mot_de_passe_hash_hex: 'm0',
  actif: true,
  premier_acces: true,
  cree_le: '2026-12-14T08:00:00.000Z',
};

beforeEach(() => {
  reinitialiserEtat();
  oublierCacheSnapshot();
  hote = new HoteSimule();
  (globalThis as { window?: unknown }).window = { quorixHote: { invoke: hote.invoke } };
  etatServeurWifi.value = { ...etatServeurWifi.value, actif: true, url_base: 'http://127.0.0.1:47820' };
});
afterEach(async () => {
  vi.restoreAllMocks();
  delete (globalThis as { window?: unknown }).window;
  await supprimerBase();
});

describe('a cycle', () => {
  it('saves a collaborator change as that collaborator and publishes it with the main device version', async () => {
    const avant = revisionDonnees.peek();
    const tentatives = [{ identifiant: 'awa', echecs: 3, adresses: ['10.0.0.7'], nombre_adresses: 1 }];
    hote.tirages.push({ mutations: [upsert({ id: 'r1', nom_complet: 'Client A', version_enregistrement: 1 })], revision: 7, sessions: [{ token: 't' }], tentatives });
    await cycleSynchronisation();
    const [fiche] = await lireFiches(TABLE);
    expect(fiche).toMatchObject({ id: 'r1', nom_complet: 'Client A', version_enregistrement: 1, est_formation: false });
    const journal = await lireJournalComplet();
    expect(journal.map((e) => [e.utilisateur, e.action, e.cible])).toEqual([['awa', 'CREATION', `${TABLE}:r1`]]);
    expect(revisionDonnees.peek()).toBe(avant + 1);
    expect(etatServeurWifi.value.sessions).toEqual([{ token: 't' }]);
    expect(etatServeurWifi.value.tentatives).toEqual(tentatives); // the owner's view of refused sign-ins
    expect(hote.tables[TABLE]).toEqual([fiche]);
    // Stored, acknowledged, applied: the batch only remembers the operation.
    expect(await lireMeta(CLE_EN_ATTENTE)).toEqual({ mutations: [], comptes_maj: null, invitations_maj: null, a_acquitter: [], prises: [expect.stringMatching(/^op-r1-/)] });
    expect(hote.acquittees).toHaveLength(1);
  });

  it('publishes every cycle, also with nothing pulled, and reuses nothing stale after a local write', async () => {
    await cycleSynchronisation();
    await cycleSynchronisation();
    expect(hote.publies).toHaveLength(2);
    // The server already holds these tables: the second publish leaves them out.
    expect(hote.publies[0]).toHaveProperty('tables');
    expect(hote.publies[1]).not.toHaveProperty('tables');
    expect(hote.publies[1]).toHaveProperty('comptes');
    await ecrireFiche(TABLE, { id: 'local', nom_complet: 'Local' }, 'patron');
    await cycleSynchronisation();
    // Only the record written since goes, on top of the tables the server holds.
    const local = (await lireFiches(TABLE))[0];
    expect(hote.publies[2]).toMatchObject({ changements: { [TABLE]: { ecrire: [local], supprimer: [] } } });
    expect(hote.publies[2]).not.toHaveProperty('tables');
    expect(hote.tables[TABLE]).toEqual([local]);
  });

  it('sends the whole tables when the server cannot take changes, and now and then as a safety net', async () => {
    const scenarios: { nom: string; avant: () => unknown; attendues: string[] }[] = [
      { nom: 'changes refused', avant: () => void (hote.publication += 10), attendues: ['maj_snapshot_wifi'] },
      { nom: 'a restarted server answers a publish without tables', avant: () => hote.redemarrer(), attendues: ['maj_snapshot_wifi', 'maj_snapshot_wifi'] },
      { nom: 'the safety net is due', avant: () => vi.spyOn(Date, 'now').mockReturnValue(Date.now() + 6 * 60_000), attendues: ['maj_snapshot_wifi'] },
      { nom: 'a restore emptied the tables', avant: () => appliquerEcritures({ vider: [TABLE] }), attendues: ['maj_snapshot_wifi'] },
      {
        nom: 'more records written than are followed one by one',
        avant: () => appliquerEcritures({ ecrire: Array.from({ length: MAX_FICHES_SUIVIES + 1 }, (_, i) => ({ table: TABLE, fiche: { id: `masse-${i}` } as FicheModule })) }),
        attendues: ['maj_snapshot_wifi'],
      },
    ];
    for (const { nom, avant, attendues } of scenarios) {
      await supprimerBase();
      oublierCacheSnapshot();
      hote = new HoteSimule();
      (globalThis as { window?: unknown }).window = { quorixHote: { invoke: hote.invoke } };
      await ecrireFiche(TABLE, { id: `${nom}-1` }, 'patron');
      await cycleSynchronisation();
      await ecrireFiche(TABLE, { id: `${nom}-2` }, 'patron');
      await cycleSynchronisation(); // changes: the safety net counts from here
      expect(hote.commandes, nom).toEqual(['maj_snapshot_wifi', 'appliquer_changements_wifi']);
      await avant();
      if (nom !== 'a restarted server answers a publish without tables') await ecrireFiche(TABLE, { id: `${nom}-3` }, 'patron');
      hote.commandes = [];
      await cycleSynchronisation();
      expect(hote.commandes, nom).toEqual(attendues);
      expect(hote.tables[TABLE]!.map((f) => f.id), nom).toEqual((await lireFiches(TABLE)).map((f) => f.id));
      vi.restoreAllMocks();
    }
  });

  it('drops a bad entry without blocking the others, and names nobody as "collab_wifi"', async () => {
    const sansAuteur = upsert({ id: 'r2' });
    delete (sansAuteur as { utilisateur?: string }).utilisateur;
    hote.tirages.push({
      mutations: [
        { op_uuid: 'x1', type: 'upsert', table: 'inconnue', record: { id: 'z' }, utilisateur: 'awa' },
        { op_uuid: 'x2', type: 'upsert', table: TABLE, record: { nom_complet: 'sans id' } },
        { op_uuid: 'x3', type: 'delete', table: TABLE },
        { op_uuid: 'x4', type: 'renommer', table: TABLE, id: 'r1' },
        null,
        sansAuteur,
      ],
    });
    await cycleSynchronisation();
    expect((await lireFiches(TABLE)).map((f) => f.id)).toEqual(['r2']);
    expect((await lireJournalComplet()).map((e) => e.utilisateur)).toEqual(['collab_wifi']);
    expect((await lireMeta<{ mutations: unknown[] }>(CLE_EN_ATTENTE))!.mutations).toEqual([]);
  });

  it('keeps what it pulled when applying fails, and resumes at the next cycle', async () => {
    let echecs = 1;
    const put = IDBObjectStore.prototype.put;
    vi.spyOn(IDBObjectStore.prototype, 'put').mockImplementation(function (this: IDBObjectStore, ...a: Parameters<IDBObjectStore['put']>) {
      if (this.name === TABLE && echecs-- > 0) throw new DOMException('disque plein', 'QuotaExceededError');
      return put.apply(this, a);
    });
    hote.tirages.push({ mutations: [upsert({ id: 'a' }), upsert({ id: 'b' })] });
    await cycleSynchronisation();
    expect(await lireFiches(TABLE)).toEqual([]);
    expect(hote.publies).toHaveLength(0);
    expect((await lireMeta<{ mutations: unknown[] }>(CLE_EN_ATTENTE))!.mutations).toHaveLength(2);

    hote.tirages.push({ mutations: [upsert({ id: 'c' })] });
    await cycleSynchronisation();
    expect((await lireFiches(TABLE)).map((f) => f.id).sort()).toEqual(['a', 'b', 'c']);
    expect(hote.publies).toHaveLength(1);
  });

  it('sends the tables again after a publish the host refused', async () => {
    const invoke = hote.invoke;
    let refus = 1;
    (globalThis as { window?: unknown }).window = {
      quorixHote: {
        invoke: async (c: string, a: Record<string, unknown>) => {
          if (c === 'maj_snapshot_wifi' && refus-- > 0) throw new Error('Snapshot JSON invalide : test');
          return invoke(c, a);
        },
      },
    };
    await cycleSynchronisation();
    await cycleSynchronisation();
    expect(hote.publies).toHaveLength(1);
    expect(hote.publies[0]).toHaveProperty('tables');
    // A publish of changes the host could not take is followed by the whole tables at once.
    await ecrireFiche(TABLE, { id: 'apres' }, 'patron');
    let refusChangements = 1;
    (globalThis as { window?: unknown }).window = {
      quorixHote: {
        invoke: async (c: string, a: Record<string, unknown>) => {
          if (c === 'appliquer_changements_wifi' && refusChangements-- > 0) throw new Error('Erreur interne');
          return invoke(c, a);
        },
      },
    };
    await cycleSynchronisation();
    expect(hote.commandes).toEqual(['maj_snapshot_wifi', 'maj_snapshot_wifi']);
    expect(hote.tables[TABLE]!.map((f) => f.id)).toEqual(['apres']);
  });

  it('applies a delete once even when it is replayed', async () => {
    await ecrireFiche(TABLE, { id: 'd1' }, 'patron');
    const [d1] = await lireFiches(TABLE);
    const suppression = { op_uuid: 'del-1', type: 'delete', table: TABLE, id: 'd1', utilisateur: 'awa', base_op_uuid: d1!.op_uuid };
    hote.tirages.push({ mutations: [suppression] }, { mutations: [suppression] });
    await cycleSynchronisation();
    await cycleSynchronisation();
    expect(await lireFiches(TABLE)).toEqual([]);
    expect((await lireTombstones()).map((t) => [t.id, t.deleted_by])).toEqual([['d1', 'awa']]);
    expect((await lireJournalComplet()).filter((e) => e.action === 'SUPPRESSION_GROUPEE')).toHaveLength(1);
  });
});

describe('conflicts with local edits', () => {
  it('turns a collaborator change over a record edited here since the last publish into a "wifi" conflict', async () => {
    const v1 = await ecrireFiche(TABLE, { id: 'r', nom_complet: 'Avant' }, 'patron');
    await cycleSynchronisation(); // publishes v1
    const v2 = await ecrireFiche(TABLE, { id: 'r', nom_complet: 'Local' }, 'patron');
    const distant = { ...v1, nom_complet: 'Distant', version_enregistrement: 2 };
    hote.tirages.push({ mutations: [upsert(distant, 'awa', 'op-distant', v1.op_uuid)] });
    await cycleSynchronisation();
    expect((await lireFiches(TABLE))[0]).toEqual(v2);
    // The server's copy is replaced by the local record until the conflict is settled.
    expect(hote.tables[TABLE]).toEqual([v2]);
    expect(conflits.value).toEqual([{ table: TABLE, id: 'r', local: v2, distant: expect.objectContaining({ nom_complet: 'Distant' }), source: 'wifi' }]);
  });

  it('applies two collaborator changes of one record in a row without a conflict', async () => {
    const v1 = await ecrireFiche(TABLE, { id: 'r', nom_complet: 'Avant' }, 'patron');
    await cycleSynchronisation();
    hote.tirages.push({
      mutations: [
        upsert({ ...v1, nom_complet: 'Un', version_enregistrement: 2 }, 'awa', 'op-un', v1.op_uuid),
        upsert({ ...v1, nom_complet: 'Deux', version_enregistrement: 3 }, 'ben', 'op-deux', 'op-un'),
      ],
    });
    await cycleSynchronisation();
    expect(conflits.value).toEqual([]);
    expect((await lireFiches(TABLE))[0]).toMatchObject({ nom_complet: 'Deux', version_enregistrement: 3 });
  });
});

describe('accounts and invitations the server changed', () => {
  it('takes only a first sign-in from a stale account list, never undoing a revocation or a role', async () => {
    await ecrireCompte({ ...awa, actif: false });
    hote.tirages.push({
      comptes_maj: [{ ...awa, actif: true, role: 'gestionnaire', sel_hex: 'bb', pin_hash_hex: 'p1', mot_de_passe_hash_hex: 'm1', premier_acces: false }],
    });
    await cycleSynchronisation();
    const [stocke] = await lireComptes();
    expect(stocke).toEqual({ ...awa, actif: false, sel_hex: 'bb', pin_hash_hex: 'p1', mot_de_passe_hash_hex: 'm1', premier_acces: false });
    expect(comptes.value).toEqual([stocke]);
    expect((hote.publies.at(-1)!.comptes as Compte[])[0]!.actif).toBe(false);

    // Once personalised, a later copy from the server changes nothing.
    hote.tirages.push({ comptes_maj: [{ ...awa, sel_hex: 'cc', pin_hash_hex: 'p2', mot_de_passe_hash_hex: 'm2', premier_acces: false }] });
    await cycleSynchronisation();
    expect((await lireComptes())[0]!.sel_hex).toBe('bb');
  });

  it('merges the invitation list by code: local ones stay, statuses move forward', async () => {
    const t = Date.now();
    const dest = { collaborateurId: 'c-awa', identifiant: 'awa', nomComplet: 'Awa', telephoneWhatsapp: '' };
    const ancienne = creerInvitation(dest, 'http://h', '111111', t);
    const nouvelle = creerInvitation(dest, 'http://h', '222222', t);
    await ecrireMeta(CLE_INVITATIONS, [nouvelle, ancienne]);
    hote.tirages.push({ invitations_maj: [{ ...ancienne, statut: 'reservee' }] });
    await cycleSynchronisation();
    expect((await lireInvitations()).map((i: Invitation) => [i.code, i.statut])).toEqual([
      ['222222', 'active'],
      ['111111', 'reservee'],
    ]);
  });
});

describe('the snapshot', () => {
  it('leaves out practice records and gives each invitation its expiry in ms', async () => {
    await ecrireFiche(TABLE, { id: 'vrai' }, 'patron');
    await ecrireFiche(TABLE, { id: 'exercice' }, 'patron', true);
    const inv = creerInvitation({ collaborateurId: 'c', identifiant: 'c', nomComplet: 'C', telephoneWhatsapp: '' }, 'http://h', '123456', 0);
    const { expire_le_ms: _, ...sansMs } = inv;
    await ecrireMeta(CLE_INVITATIONS, [sansMs]);
    const s = JSON.parse(await construireSnapshot());
    expect(Object.keys(s).sort()).toEqual(['app_nom', 'app_version', 'comptes', 'identifiant_paquet', 'invitations', 'structure', 'tables', 'tombstones']);
    expect(s.identifiant_paquet).toBe('com.quorix.reclamia');
    expect(s.tables[TABLE].map((f: { id: string }) => f.id)).toEqual(['vrai']);
    expect(Object.keys(s.tables)).toHaveLength(5);
    expect(s.invitations[0].expire_le_ms).toBe(900_000);
    expect(s.structure.nomOrganisme).toBe('Mon Entreprise');
  });

  it('does nothing while sharing is off', async () => {
    etatServeurWifi.value = { ...etatServeurWifi.value, actif: false };
    hote.tirages.push({ mutations: [upsert({ id: 'r' })] });
    await cycleSynchronisation();
    expect(hote.publies).toHaveLength(0);
    expect(hote.tirages).toHaveLength(1);
  });
});
