// The synchronisation cycle run step by step against the real LAN server (quorix-lan-dev driven
// like the window drives it), with the local database in fake IndexedDB: a cycle that fails
// after its pull resumes from what it kept; a change the server accepted survives the program
// ending; an edit or a delete a collaborator made from an older view never overwrites the owner's
// edit, and every conflicting version stays; a first sign-in pulled after a local revocation does
// not undo it.
import 'fake-indexeddb/auto';
import { pbkdf2Sync, randomBytes } from 'node:crypto';
import { existsSync } from 'node:fs';
import { resolve } from 'node:path';
import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { basculerActivation } from '../../../ui/accounts/equipe/operations';
import { conflits, conflitsEnAttente } from '../../../ui/accounts/conflits/etat';
import { reporterConflits, restaurerConflitsEnAttente } from '../../../ui/accounts/conflits/file';
import { cycleSynchronisation, installerCycleWifi, oublierCacheSnapshot, reprendreChangementsEnAttente } from '../../../ui/lan/maitre/cycle';
import { construireSnapshot } from '../../../ui/lan/maitre/cycle/snapshot';
import { demarrerServeurWifi, arreterServeurWifi } from '../../../ui/lan/maitre/hote/commandes';
import { basculerPartage } from '../../../ui/lan/maitre/partage/bascule';
import { ecrireCompte, ecrireFiche, lireComptes, lireFiches, lireJournalComplet, supprimerBase, type Compte } from '../../../ui/records/db';
import { etatServeurWifi } from '../../../ui/lan/maitre/etat-serveur';
import { reinitialiserEtat } from '../../../ui/shell/etat';
import { creerHoteSimule, type HoteSimule } from '../../browser/support/hote-simule.test-util';

const OUTIL = resolve(process.env.QUORIX_LAN_DEV ?? 'build/quorix-lan-dev');
const TABLE = 'tarifs_comm';
const hacher = (s: string, sel: string) => pbkdf2Sync(s, Buffer.from(sel, 'hex'), 600_000, 32, 'sha256').toString('hex');
vi.setConfig({ testTimeout: 60_000 });

const SEL = randomBytes(16).toString('hex');
const awa: Compte = {
  id: 'c-awa',
  identifiant: 'awa',
  nom_affiche: 'awa',
  nom_complet: 'Awa Diop',
  role: 'gestionnaire',
  sel_hex: SEL,
  pin_hash_hex: hacher('111222', SEL),
  mot_de_passe_hash_hex: hacher('initial1', SEL),
  actif: true,
  premier_acces: true,
  cree_le: '2026-12-14T08:00:00.000Z',
};

let hote: HoteSimule;
let port = 0;
/** While set, publishes wait for it (a slow bridge, or a cycle caught between reading and publishing). */
let publicationRetenue: Promise<void> | null = null;
let publicationEnAttente = false;

function installerHote(): void {
  const invoke = async (c: string, a: Record<string, unknown>) => {
    if ((c === 'maj_snapshot_wifi' || c === 'appliquer_changements_wifi') && publicationRetenue) {
      publicationEnAttente = true;
      await publicationRetenue;
      publicationEnAttente = false;
    }
    return hote.commandeLan(c, a);
  };
  (globalThis as { window?: unknown }).window = { quorixHote: { invoke } };
}

async function lancerPartage(): Promise<void> {
  const r = await demarrerServeurWifi(await construireSnapshot());
  if (!r.ok) throw new Error(r.erreur);
  etatServeurWifi.value = r.valeur;
  port = r.valeur.port;
}

/** A record as the owner saves it, published by one cycle. */
async function fichePubliee(champs: Record<string, unknown>) {
  const v1 = await ecrireFiche(TABLE, { id: 't1', ...champs }, 'patron');
  await cycleSynchronisation();
  return v1;
}

const modif = (op: string, record: Record<string, unknown>, base?: number) => ({
  type: 'upsert',
  table: TABLE,
  op_uuid: op,
  record,
  ...(base !== undefined ? { base_version: base } : {}),
});

async function api(chemin: string, corps?: object, jeton?: string) {
  const r = await fetch(`http://127.0.0.1:${port}${chemin}`, {
    method: corps ? 'POST' : 'GET',
    headers: jeton ? { authorization: `Bearer ${jeton}` } : {},
    body: corps ? JSON.stringify(corps) : undefined,
  });
  return { statut: r.status, json: (await r.json()) as Record<string, unknown> };
}

/** First sign-in of awa with new credentials; gives the session token. */
async function premiereConnexion(): Promise<{ jeton: string; nouveauSel: string }> {
  const nouveauSel = randomBytes(16).toString('hex');
  const r = await api('/api/wifi/login', {
    identifiant: 'awa',
    pin_hash_hex: awa.pin_hash_hex,
    mot_de_passe_hash_hex: awa.mot_de_passe_hash_hex,
    nouveau_sel_hex: nouveauSel,
    nouveau_pin_hash_hex: hacher('654321', nouveauSel),
    nouveau_mdp_hash_hex: hacher('personnel', nouveauSel),
    device_label: 'Téléphone',
  });
  expect(r.statut).toBe(200);
  return { jeton: String(r.json.token), nouveauSel };
}

describe.skipIf(!existsSync(OUTIL))('cycle against quorix-lan-dev', () => {
  beforeAll(async () => {
    hote = await creerHoteSimule({ programmeLan: OUTIL });
  });
  afterAll(() => hote?.fermer());

  beforeEach(async () => {
    reinitialiserEtat();
    oublierCacheSnapshot();
    publicationRetenue = null;
    installerHote();
    await ecrireCompte(awa);
    await lancerPartage();
  });
  afterEach(async () => {
    vi.restoreAllMocks();
    await arreterServeurWifi();
    // Nothing left for the next test: what the server still queues is taken and forgotten.
    await hote.commandeLan('acquitter_mutations_wifi', {
      opUuidsJson: JSON.stringify(JSON.parse(String(await hote.commandeLan('tirer_mutations_wifi'))).mutations.map((m: { op_uuid: string }) => m.op_uuid)),
    });
    delete (globalThis as { window?: unknown }).window;
    await supprimerBase();
  });

  it('keeps a pulled change when applying fails and applies it at the next cycle', async () => {
    const { jeton } = await premiereConnexion();
    const m = await api('/api/wifi/mutate', modif('op-1', { id: 't1', intitule_offre: 'Affiche A3' }), jeton);
    expect(m.statut).toBe(200);

    let echecs = 1;
    const put = IDBObjectStore.prototype.put;
    vi.spyOn(IDBObjectStore.prototype, 'put').mockImplementation(function (this: IDBObjectStore, ...a: Parameters<IDBObjectStore['put']>) {
      if (this.name === TABLE && echecs-- > 0) throw new DOMException('écriture refusée', 'QuotaExceededError');
      return put.apply(this, a);
    });
    await cycleSynchronisation();
    expect(await lireFiches(TABLE)).toEqual([]);
    // Stored here, so the server was told to forget it: only the changes kept here hold it.
    const tirage = JSON.parse(String(await hote.commandeLan('tirer_mutations_wifi')));
    expect(tirage.mutations).toEqual([]);

    await cycleSynchronisation();
    const [fiche] = await lireFiches(TABLE);
    expect(fiche).toMatchObject({ id: 't1', intitule_offre: 'Affiche A3', version_enregistrement: 1, op_uuid: 'op-1' });
    expect((await lireJournalComplet()).map((e) => [e.utilisateur, e.action])).toEqual([['awa', 'CREATION']]);
    const snapshot = await api('/api/wifi/snapshot', undefined, jeton);
    expect((snapshot.json.tables as Record<string, unknown[]>)[TABLE]).toEqual([fiche]);
  });

  it('takes in a change the server accepted before the program crashed, at the next start', async () => {
    const { jeton } = await premiereConnexion();
    expect((await api('/api/wifi/mutate', modif('op-crash', { id: 't9', intitule_offre: 'Bâche' }), jeton)).statut).toBe(200);
    // The program dies before its next cycle; the phone was told "saved".
    await hote.tuerOutilLan();
    reinitialiserEtat();
    oublierCacheSnapshot();
    expect(await lireFiches(TABLE)).toEqual([]);

    // The next start, sharing off: the change comes in at once.
    await reprendreChangementsEnAttente();
    expect(await lireFiches(TABLE)).toEqual([expect.objectContaining({ id: 't9', intitule_offre: 'Bâche', op_uuid: 'op-crash' })]);
    // Once, even though the state file still named it when the program started.
    await reprendreChangementsEnAttente();
    expect((await lireJournalComplet()).filter((e) => e.action === 'CREATION')).toHaveLength(1);
    await lancerPartage();
    expect((await api('/api/wifi/mutate', modif('op-crash', { id: 't9' }), jeton)).json.idempotent).toBe(true);
  });

  it('stopping sharing takes in what collaborators sent until the server stopped', async () => {
    const { jeton } = await premiereConnexion();
    expect((await api('/api/wifi/mutate', modif('op-fin', { id: 't2', intitule_offre: 'Flyer' }), jeton)).statut).toBe(200);
    expect(await basculerPartage()).toBe('Partage Wi-Fi local arrêté. Aucun appareil secondaire ne peut plus se connecter.');
    expect(await lireFiches(TABLE)).toEqual([expect.objectContaining({ id: 't2', op_uuid: 'op-fin' })]);
  });

  it('the window asks for one last cycle before it closes', async () => {
    const { jeton } = await premiereConnexion();
    const arreter = installerCycleWifi();
    try {
      expect((await api('/api/wifi/mutate', modif('op-fermeture', { id: 't3', intitule_offre: 'Kakémono' }), jeton)).statut).toBe(200);
      const avantFermeture = (globalThis as { window: { quorixAvantFermeture?: () => Promise<boolean> } }).window.quorixAvantFermeture!;
      expect(await avantFermeture()).toBe(true);
      expect(await lireFiches(TABLE)).toEqual([expect.objectContaining({ id: 't3', op_uuid: 'op-fermeture' })]);
    } finally {
      arreter();
    }
  });

  it("never lays an edit made from the server's older copy over the owner's edit it did not see", async () => {
    const { jeton } = await premiereConnexion();
    const v1 = await fichePubliee({ intitule_offre: 'Affiche' });
    const v2 = await ecrireFiche(TABLE, { id: 't1', intitule_offre: 'Affiche du patron' }, 'patron');
    // A cycle reads the owner's edit, but its publish has not reached the server yet.
    let liberer!: () => void;
    publicationRetenue = new Promise((ok) => (liberer = ok));
    const cycle = cycleSynchronisation();
    let phone: Awaited<ReturnType<typeof api>>;
    try {
      await vi.waitFor(() => expect(publicationEnAttente).toBe(true));
      // Meanwhile the phone edits the version the server still holds: accepted there.
      phone = await api('/api/wifi/mutate', modif('op-phone', { ...v1, intitule_offre: 'Affiche du téléphone' }, 1), jeton);
    } finally {
      liberer();
      publicationRetenue = null;
      await cycle;
    }
    expect(phone.statut).toBe(200);
    await cycleSynchronisation();

    expect(await lireFiches(TABLE)).toEqual([v2]);
    expect(conflitsEnAttente.value).toEqual([
      expect.objectContaining({ id: 't1', local: v2, distant: expect.objectContaining({ intitule_offre: 'Affiche du téléphone', op_uuid: 'op-phone' }) }),
    ]);
    // The server holds the owner's version again: the next edit on top of the phone's is refused.
    const snapshot = await api('/api/wifi/snapshot', undefined, jeton);
    expect((snapshot.json.tables as Record<string, unknown[]>)[TABLE]).toEqual([v2]);
  });

  it('keeps every conflicting version of one record side by side, through a reload and "Reporter"', async () => {
    const { jeton } = await premiereConnexion();
    const v1 = await fichePubliee({ intitule_offre: 'Affiche' });
    const v2 = await ecrireFiche(TABLE, { id: 't1', intitule_offre: 'Version du patron' }, 'patron');
    // Awa edits the published version, then Ben edits Awa's: the server accepts both in a row.
    const awaOk = await api('/api/wifi/mutate', modif('op-awa', { ...v1, intitule_offre: 'Version d’Awa' }, 1), jeton);
    const benOk = await api('/api/wifi/mutate', modif('op-ben', { ...v1, intitule_offre: 'Version de Ben' }, 2), jeton);
    expect([awaOk.statut, benOk.statut]).toEqual([200, 200]);
    await cycleSynchronisation();

    expect(await lireFiches(TABLE)).toEqual([v2]);
    const attendus = ['Version d’Awa', 'Version de Ben'];
    expect(conflitsEnAttente.value.map((c) => c.distant.intitule_offre)).toEqual(attendus);
    reporterConflits();
    expect(conflits.value).toEqual([]);
    expect(conflitsEnAttente.value).toHaveLength(2);
    // The page reloads: both come back from storage.
    reinitialiserEtat();
    await restaurerConflitsEnAttente();
    expect(conflits.value.map((c) => c.distant.intitule_offre)).toEqual(attendus);
  });

  it('never lets a delete made from an older view remove an edit made since', async () => {
    const { jeton } = await premiereConnexion();
    await fichePubliee({ intitule_offre: 'Affiche' });
    const v2 = await ecrireFiche(TABLE, { id: 't1', intitule_offre: 'Modifiée par le patron' }, 'patron');
    // The server still holds version 1: it accepts the delete.
    const del = await api('/api/wifi/mutate', { type: 'delete', table: TABLE, op_uuid: 'op-del', id: 't1', base_version: 1 }, jeton);
    expect(del.statut).toBe(200);
    await cycleSynchronisation();
    expect(await lireFiches(TABLE)).toEqual([v2]);
    expect(conflitsEnAttente.value).toEqual([
      { table: TABLE, id: 't1', local: v2, distant: { id: 't1', op_uuid: 'op-del' }, source: 'wifi', suppression: 'distant' },
    ]);
    // Once the server holds version 2, the same stale delete is refused there at once.
    const encore = await api('/api/wifi/mutate', { type: 'delete', table: TABLE, op_uuid: 'op-del-2', id: 't1', base_version: 1 }, jeton);
    expect(encore.statut).toBe(409);
  });

  it('takes a first sign-in pulled after a local revocation without reactivating the account', async () => {
    const { jeton, nouveauSel } = await premiereConnexion();
    // Revoked here before the next cycle pulls the server's changed accounts.
    await basculerActivation('c-awa', null);
    await cycleSynchronisation();

    const [stocke] = await lireComptes();
    expect(stocke).toMatchObject({ actif: false, premier_acces: false, sel_hex: nouveauSel, role: 'gestionnaire' });
    // The published accounts carry the revocation: the server refuses the session and the account.
    expect((await api('/api/wifi/snapshot', undefined, jeton)).statut).toBe(401);
    expect((await api('/api/wifi/salt?identifiant=awa')).statut).toBe(403);
  });
});
