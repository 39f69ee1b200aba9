// @vitest-environment happy-dom
// A collaborator device writes only through the LAN: with no LAN client able to send, the
// workspace's write path and delete path refuse with a message and leave the local database alone.
import 'fake-indexeddb/auto';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { lireFiches, supprimerBase } from '../records/db';
import { ecrireEnregistrement } from '../records/formulaire/ecriture';
import { supprimerEnregistrements } from '../records/espace/suppression';
import { MESSAGE_SANS_CLIENT_WIFI } from '../lan/collaborateur/textes';
import { ecrireCollaborateur, enregistrerActionsCollaborateur } from './collaborateur';
import * as etatCadre from './etat';
import * as etatSession from '../accounts/etat-session';

const etat = { ...etatCadre, ...etatSession };
import { MESSAGE_COLLABORATEUR_INACTIF, installerFinDeSessionAuto } from './surveillances';
import type { Compte } from '../records/db';

beforeEach(async () => {
  await supprimerBase();
  enregistrerActionsCollaborateur({});
});

describe('collaborator write handler without a LAN client', () => {
  it('refuses a save and a delete, and writes nothing locally', async () => {
    const contexte = { utilisateur: 'awa', modeFormation: false, onMutationExterne: ecrireCollaborateur };
    const r = await ecrireEnregistrement('campagnes_comm', { nom_client: 'Test' }, undefined, contexte);
    expect(r).toEqual({ ok: false, message: MESSAGE_SANS_CLIENT_WIFI });
    const s = await supprimerEnregistrements('campagnes_comm', ['x'], contexte);
    expect(s).toEqual({ ok: false, message: MESSAGE_SANS_CLIENT_WIFI });
    expect(await lireFiches('campagnes_comm')).toEqual([]);
  });

  it('hands the change to the registered client', async () => {
    const recus: unknown[] = [];
    enregistrerActionsCollaborateur({
      ecrire: async (c) => {
        recus.push(c);
        return { ok: true, record: c.record };
      },
    });
    const r = await ecrireEnregistrement('campagnes_comm', { id: 'f1', nom_client: 'Test' }, 2, { utilisateur: 'awa', modeFormation: false, onMutationExterne: ecrireCollaborateur });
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
    enregistrerActionsCollaborateur({ deconnecter: async (m) => void fins.push(m) });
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
