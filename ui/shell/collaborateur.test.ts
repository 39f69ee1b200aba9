// @vitest-environment happy-dom
// A collaborator device writes only through the LAN: with no LAN client able to send, the
// workspace's write path and delete path refuse with a message and leave the local database alone.
import 'fake-indexeddb/auto';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { lireFiches, supprimerBase } from '../records/db';
import { ecrireEnregistrement } from '../records/formulaire/ecriture';
import { supprimerEnregistrements } from '../records/espace/suppression';
import { MESSAGE_SANS_CLIENT_WIFI } from '../lan/collaborateur/textes';
import type { ClientWifi } from '../lan/collaborateur/client';
import { clientWifi, ecritureCollaborateur } from './collaborateur';
import * as etatCadre from './etat';
import * as etatSession from '../accounts/etat-session';

const etat = { ...etatCadre, ...etatSession };
import { MESSAGE_COLLABORATEUR_INACTIF, installerFinDeSessionAuto } from './surveillances';
import type { Compte } from '../records/db';

beforeEach(async () => {
  await supprimerBase();
  clientWifi.value = null;
});

/** A LAN client with only the given parts (the others are never called here). */
const client = (parties: Partial<ClientWifi>) => parties as ClientWifi;

describe('collaborator write handler without a LAN client', () => {
  it('refuses a save and a delete, and writes nothing locally', async () => {
    const contexte = { utilisateur: 'awa', modeFormation: false, onMutationExterne: ecritureCollaborateur() };
    const r = await ecrireEnregistrement('campagnes_comm', { nom_client: 'Test' }, undefined, contexte);
    expect(r).toEqual({ ok: false, message: MESSAGE_SANS_CLIENT_WIFI });
    const s = await supprimerEnregistrements('campagnes_comm', ['x'], contexte);
    expect(s).toEqual({ ok: false, message: MESSAGE_SANS_CLIENT_WIFI });
    expect(await lireFiches('campagnes_comm')).toEqual([]);
  });

  it("hands the workspace the client's own write function", async () => {
    const recus: unknown[] = [];
    const ecrireViaWifi: ClientWifi['ecrireViaWifi'] = async (c) => {
      recus.push(c);
      return { ok: true, record: c.record };
    };
    clientWifi.value = client({ ecrireViaWifi });
    expect(ecritureCollaborateur()).toBe(ecrireViaWifi);
    const r = await ecrireEnregistrement('campagnes_comm', { id: 'f1', nom_client: 'Test' }, 2, { utilisateur: 'awa', modeFormation: false, onMutationExterne: ecritureCollaborateur() });
    expect(r.ok).toBe(true);
    expect(recus).toMatchObject([{ type: 'upsert', table: 'campagnes_comm', base_version: 2, record: { id: 'f1', nom_client: 'Test', version_enregistrement: 3 } }]);
    expect(await lireFiches('campagnes_comm')).toEqual([]);
  });
});

describe('collaborator inactivity', () => {
  afterEach(() => {
    vi.useRealTimers();
    etat.reinitialiserEtat();
  });

  it('is counted from the last input, not restarted when a refresh replaces the account object', async () => {
    vi.useFakeTimers();
    const fins: string[] = [];
    clientWifi.value = client({ deconnecter: async (m: string) => void fins.push(m) });
    const compte = { id: 'c-awa', identifiant: 'awa', nom_complet: 'Awa', role: 'gestionnaire', actif: true } as Compte;
    etat.modeCollaborateur.value = true;
    etat.compteCourant.value = compte;
    const arreter = installerFinDeSessionAuto();
    vi.advanceTimersByTime(240_000);
    // A refresh brings the same account as a new object (and a role change would too).
    etat.compteCourant.value = { ...compte };
    vi.advanceTimersByTime(75_000);
    expect(fins).toEqual([MESSAGE_COLLABORATEUR_INACTIF]);
    arreter();
  });
});
