// The synchronisation cycle run step by step against the real LAN server (quorix-lan-dev driven
// like the window drives it), with the local database in fake IndexedDB: a cycle that fails
// after its pull resumes from what it kept, and a first sign-in pulled after a local revocation
// does not undo it.
import 'fake-indexeddb/auto';
import { pbkdf2Sync, randomBytes } from 'node:crypto';
import { existsSync } from 'node:fs';
import { resolve } from 'node:path';
import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { basculerActivation } from '../../../ui/accounts/equipe/operations';
import { cycleSynchronisation, oublierCacheSnapshot, remplacerEcritures } from '../../../ui/lan/cycle';
import { oublierLotMemoire } from '../../../ui/lan/cycle/attente';
import { construireSnapshot } from '../../../ui/lan/cycle/snapshot';
import { demarrerServeurWifi, arreterServeurWifi } from '../../../ui/lan/hote/commandes';
import { ecrireCompte, ecrireFiche, lireComptes, lireFiches, supprimerBase, type Compte } from '../../../ui/records/db';
import { lireJournalComplet } from '../../../ui/records/journal';
import { etatServeurWifi } from '../../../ui/lan/etat-serveur';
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
    oublierLotMemoire();
    remplacerEcritures(undefined);
    (globalThis as { window?: unknown }).window = { quorixHote: { invoke: (c: string, a: Record<string, unknown>) => hote.commandeLan(c, a) } };
    await ecrireCompte(awa);
    const r = await demarrerServeurWifi(await construireSnapshot());
    if (!r.ok) throw new Error(r.erreur);
    etatServeurWifi.value = r.valeur;
    port = r.valeur.port;
  });
  afterEach(async () => {
    await arreterServeurWifi();
    delete (globalThis as { window?: unknown }).window;
    await supprimerBase();
  });

  it('keeps a pulled change when applying fails and applies it at the next cycle', async () => {
    const { jeton } = await premiereConnexion();
    const m = await api('/api/wifi/mutate', { type: 'upsert', table: TABLE, op_uuid: 'op-1', record: { id: 't1', intitule_offre: 'Affiche A3' } }, jeton);
    expect(m.statut).toBe(200);

    let echecs = 1;
    remplacerEcritures({
      ecrireFiche: async (...a) => {
        if (echecs-- > 0) throw new Error('écriture refusée');
        return ecrireFiche(...a);
      },
      supprimerFiches: async () => 0,
    });
    await cycleSynchronisation();
    expect(await lireFiches(TABLE)).toEqual([]);
    // The server's queue is empty now: only the kept batch holds the change.
    const tirage = JSON.parse(String(await hote.commandeLan('tirer_mutations_wifi')));
    expect(tirage.mutations).toEqual([]);

    await cycleSynchronisation();
    const [fiche] = await lireFiches(TABLE);
    expect(fiche).toMatchObject({ id: 't1', intitule_offre: 'Affiche A3', version_enregistrement: 1, op_uuid: 'op-1' });
    expect((await lireJournalComplet()).map((e) => [e.utilisateur, e.action])).toEqual([['awa', 'CREATION']]);
    const snapshot = await api('/api/wifi/snapshot', undefined, jeton);
    expect((snapshot.json.tables as Record<string, unknown[]>)[TABLE]).toEqual([fiche]);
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
