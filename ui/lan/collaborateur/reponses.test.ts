import { describe, expect, it } from 'vitest';
import type { Changement } from '../../records/formulaire/changement';
import { decisionEnvoi, decisionSnapshot, interpreterEnvoi, type EnvoiBrut, type SnapshotBrut } from './reponses';

const upsert: Changement = { op_uuid: 'op-1', type: 'upsert', table: 'clients', record: { id: 'r1', nom: 'Le mien' }, base_version: 2, cree_le: '2026-12-14T08:00:00.000Z' };
const suppression: Changement = { op_uuid: 'op-2', type: 'delete', table: 'clients', id: 'r1', cree_le: '2026-12-14T08:00:00.000Z' };
const distant = { id: 'r1', nom: 'Le leur', version_enregistrement: 5 };
const A_REESSAYER = "L'appareil maître n'a pas pu enregistrer la modification pour l'instant.";

describe('what a sent change came to, from the wire', () => {
  // Each row: what the main device sent back (status and body, or nothing) for a change.
  it.each<{ cas: string; brut: EnvoiBrut; envoyee?: Changement; attendu: unknown }>([
    { cas: 'network failure', brut: { etat: 'reseau' }, attendu: { issue: 'hors-ligne' } },
    { cas: 'unreadable body from a reachable server', brut: { statut: 502, corps: undefined }, attendu: { issue: 'hors-ligne' } },
    { cas: '401 with its text', brut: { statut: 401, corps: { ok: false, erreur: 'Session inconnue ou expirée.' } }, attendu: { issue: 'revoquee', erreur: 'Session inconnue ou expirée.' } },
    // The revocation wins over whatever else an odd body claims.
    { cas: '401 whose body says ok', brut: { statut: 401, corps: { ok: true } }, attendu: { issue: 'revoquee', erreur: 'Session révoquée ou expirée.' } },
    { cas: '403 without text', brut: { statut: 403, corps: {} }, attendu: { issue: 'refusee', erreur: 'Action refusée pour votre rôle.' } },
    {
      cas: '409 with the server copy',
      brut: { statut: 409, corps: { ok: false, conflit: true, current: distant, erreur: 'Conflit de version : cette fiche a été modifiée ailleurs.' } },
      attendu: {
        issue: 'conflit',
        // The change's own operation names this version: each change of a record is its own conflict.
        conflit: { table: 'clients', id: 'r1', local: { ...upsert.record, op_uuid: 'op-1' }, distant, source: 'wifi' },
        erreur: 'Conflit de version : cette fiche a été modifiée ailleurs.',
      },
    },
    // Without the server copy there is nothing to compare: the change stays queued, to meet it again.
    { cas: '409 without the server copy', brut: { statut: 409, corps: { ok: false } }, attendu: { issue: 'reessayer', erreur: A_REESSAYER } },
    {
      cas: '409 on a deletion',
      brut: { statut: 409, corps: { current: distant } },
      envoyee: suppression,
      attendu: { issue: 'conflit', conflit: { table: 'clients', id: 'r1', local: { id: 'r1', op_uuid: 'op-2' }, distant, source: 'wifi', suppression: 'local' }, erreur: 'Conflit de version.' },
    },
    {
      cas: '409 whose copy is no object',
      brut: { statut: 409, corps: { current: null } },
      attendu: { issue: 'conflit', conflit: { table: 'clients', id: 'r1', local: { ...upsert.record, op_uuid: 'op-1' }, distant: {}, source: 'wifi' }, erreur: 'Conflit de version.' },
    },
    // Refused for good only with the main device's reason; anything else it could not take is sent again.
    { cas: '400 with its text', brut: { statut: 400, corps: { ok: false, erreur: 'Enregistrement manquant.' } }, attendu: { issue: 'refusee', erreur: 'Enregistrement manquant.' } },
    { cas: '400 without text', brut: { statut: 400, corps: { ok: false } }, attendu: { issue: 'reessayer', erreur: A_REESSAYER } },
    { cas: '413 too large', brut: { statut: 413, corps: { ok: false, erreur: 'Envoi trop volumineux.' } }, attendu: { issue: 'refusee', erreur: 'Envoi trop volumineux.' } },
    { cas: '413 unreadable', brut: { statut: 413, corps: {} }, attendu: { issue: 'refusee', erreur: "Modification trop volumineuse pour l'appareil maître." } },
    { cas: '500 with its text', brut: { statut: 500, corps: { ok: false, erreur: 'Erreur interne du serveur Wi-Fi local.' } }, attendu: { issue: 'reessayer', erreur: 'Erreur interne du serveur Wi-Fi local.' } },
    { cas: '503 queue full', brut: { statut: 503, corps: { ok: false, erreur: 'File pleine.' } }, attendu: { issue: 'reessayer', erreur: 'File pleine.' } },
    { cas: '404 of another server', brut: { statut: 404, corps: { erreur: 'Introuvable' } }, attendu: { issue: 'reessayer', erreur: 'Introuvable' } },
    { cas: '200 without ok', brut: { statut: 200, corps: {} }, attendu: { issue: 'reessayer', erreur: A_REESSAYER } },
    { cas: '200 with the stamped record', brut: { statut: 200, corps: { ok: true, record: { ...upsert.record, version_enregistrement: 3 } } }, attendu: { issue: 'acceptee', record: { id: 'r1', nom: 'Le mien', version_enregistrement: 3 } } },
    // A replayed change answers without a record: the one sent stands.
    { cas: '200 idempotent', brut: { statut: 200, corps: { ok: true, idempotent: true } }, attendu: { issue: 'acceptee', record: upsert.record } },
    { cas: '200 with a record that is no object', brut: { statut: 200, corps: { ok: true, record: 'x' } }, attendu: { issue: 'acceptee', record: upsert.record } },
    { cas: '200 for a deletion', brut: { statut: 200, corps: { ok: true } }, envoyee: suppression, attendu: { issue: 'acceptee', record: undefined } },
  ])('$cas', ({ brut, envoyee, attendu }) => {
    expect(decisionEnvoi(interpreterEnvoi(brut), envoyee ?? upsert)).toEqual(attendu);
  });

  it('reads an answer record that did not come over HTTP (a stand-in for the API)', () => {
    expect(decisionEnvoi({ revoque: true, horsLigne: true }, upsert)).toEqual({ issue: 'revoquee', erreur: '' });
    expect(decisionEnvoi({ ok: true, horsLigne: true }, upsert)).toEqual({ issue: 'hors-ligne' });
    expect(decisionEnvoi({ ok: false, erreur: 42 as unknown as string }, upsert)).toEqual({ issue: 'reessayer', erreur: '' });
    expect(decisionEnvoi({ ok: false, refuse: true, erreur: 'Non.' }, upsert)).toEqual({ issue: 'refusee', erreur: 'Non.' });
  });
});

describe('what a snapshot request came to', () => {
  const texte = (statut: number, corps: string): SnapshotBrut => ({ etat: 'texte', statut, texte: corps, etiquette: '' });

  it.each<{ cas: string; brut: SnapshotBrut; attendu: unknown }>([
    { cas: 'network failure', brut: { etat: 'reseau' }, attendu: { issue: 'hors-ligne', erreur: 'Réseau Wi-Fi temporairement inaccessible.' } },
    { cas: '401 with its text', brut: texte(401, '{"ok":false,"erreur":"Session expirée."}'), attendu: { issue: 'revoquee', erreur: 'Session expirée.' } },
    { cas: '403 unreadable', brut: texte(403, '<html>'), attendu: { issue: 'revoquee', erreur: 'Session expirée ou révoquée par le Propriétaire.' } },
    { cas: '200 unreadable (cut short)', brut: texte(200, '{"ok":true,"tables":{'), attendu: { issue: 'hors-ligne', erreur: 'Réseau Wi-Fi temporairement inaccessible.' } },
    { cas: '500 with a body', brut: texte(500, '{"ok":false,"erreur":"Erreur interne."}'), attendu: { issue: 'hors-ligne', erreur: 'Erreur interne.' } },
    { cas: '200 that is no object', brut: texte(200, '[1,2]'), attendu: { issue: 'hors-ligne', erreur: '' } },
    { cas: '200 ok', brut: texte(200, '{"ok":true,"revision":4,"tables":{}}'), attendu: { issue: 'recue', reponse: { ok: true, revision: 4, tables: {} } } },
  ])('$cas', ({ brut, attendu }) => {
    expect(decisionSnapshot(brut)).toEqual(attendu);
  });
});
