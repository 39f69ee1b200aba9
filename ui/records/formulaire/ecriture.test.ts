// The save of the form and its write path: local database on the main device and in training
// mode, mutations on a collaborator device, and no second record from a repeated submit.
import 'fake-indexeddb/auto';
import { beforeEach, describe, expect, it } from 'vitest';
import { evaluerChampsCalcules, module1 } from '../catalogue';
import { ecrireFiche, supprimerBase } from '../db';
import { lireStore } from '../db/outils.test-util';
import { avecValeur, formulaireEdition, formulaireNouveau, type EtatFormulaire } from './etat';
import type { Changement, ReponseChangement } from './changement';
import { ecrireEnregistrement, interpreterReponse, MESSAGE_CONFLIT, MESSAGE_HORS_LIGNE, MESSAGE_MODIFIEE_ENTRE_TEMPS, MESSAGE_REFUS } from './ecriture';
import { enregistrerFormulaire } from './enregistrement';

const T = 'campagnes_comm';
const UUID = /^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/;
const principal = { utilisateur: 'gerant', modeFormation: false };

function rempli(etat: EtatFormulaire): EtatFormulaire {
  let e = etat;
  for (const [cle, v] of Object.entries({ nom_client: 'Clinique Sourire', intitule_campagne: 'Reels', quantite: 3, prix_unitaire: 85000, montant_verse: 100000 })) {
    e = avecValeur(module1, e, cle, v);
  }
  return e;
}

function fauxCollaborateur(reponse: (c: Changement) => ReponseChangement) {
  const recus: Changement[] = [];
  return {
    recus,
    handler: async (c: Changement) => {
      recus.push(structuredClone(c));
      return reponse(c);
    },
  };
}

beforeEach(async () => {
  await supprimerBase();
});

describe('saving on the main device', () => {
  it('creates a real record with its computed values and the author in the journal', async () => {
    const issue = await enregistrerFormulaire(module1, rempli(formulaireNouveau(module1, {})), true, principal);
    expect(issue).toMatchObject({ etat: 'reussi', message: 'Enregistrement créé avec succès.', creation: true });
    const [stockee] = await lireStore(T);
    expect(stockee).toMatchObject({
      nom_client: 'Clinique Sourire',
      montant_total: 255000,
      reste_a_payer: 155000,
      est_exemple: false,
      est_formation: false,
      version_enregistrement: 1,
    });
    expect(stockee!.id).toMatch(UUID);
    const journal = await lireStore<{ utilisateur: string; action: string }>('journal');
    expect(journal.map((e) => [e.utilisateur, e.action])).toEqual([['gerant', 'CREATION']]);
  });

  it('edits a version 3 record into version 4, keeping its id and creation instant', async () => {
    await ecrireFiche(T, { id: 'f1', nom_client: 'A' }, 'gerant');
    await ecrireFiche(T, { id: 'f1', nom_client: 'B' }, 'gerant');
    const v3 = await ecrireFiche(T, { ...rempli(formulaireNouveau(module1, {})).valeurs, id: 'f1' }, 'gerant');
    expect(v3.version_enregistrement).toBe(3);
    const edition = avecValeur(module1, formulaireEdition(module1, v3), 'nom_client', 'Clinique Royale');
    const issue = await enregistrerFormulaire(module1, edition, true, principal);
    expect(issue).toMatchObject({ etat: 'reussi', message: 'Modifications enregistrées.', creation: false });
    const stockees = await lireStore(T);
    expect(stockees).toHaveLength(1);
    expect(stockees[0]).toMatchObject({ id: 'f1', version_enregistrement: 4, nom_client: 'Clinique Royale', cree_le: v3.cree_le });
  });

  it.each([
    ['a collaborator change was taken in while the form was open', 2, 'refused'],
    ['nothing changed since the form opened', 3, 'written'],
  ] as const)('%s: the edit is %s', async (_cas, base, attendu) => {
    await ecrireFiche(T, { id: 'f1', nom_client: 'A' }, 'gerant');
    const v2 = await ecrireFiche(T, { id: 'f1', nom_client: 'B' }, 'gerant');
    const v3 = await ecrireFiche(T, { id: 'f1', nom_client: 'Du téléphone' }, 'awa');
    const edition = avecValeur(module1, formulaireEdition(module1, { ...rempli(formulaireNouveau(module1, {})).valeurs, ...(base === 2 ? v2 : v3) }), 'nom_client', 'Du patron');
    const issue = await enregistrerFormulaire(module1, edition, true, principal);
    if (attendu === 'refused') {
      expect(issue).toEqual({ etat: 'echec', conflit: false, message: MESSAGE_MODIFIEE_ENTRE_TEMPS });
      expect(await lireStore(T)).toEqual([v3]);
    } else {
      expect(issue).toMatchObject({ etat: 'reussi' });
      expect(await lireStore(T)).toEqual([expect.objectContaining({ nom_client: 'Du patron', version_enregistrement: 4 })]);
    }
  });

  it('makes an edited sample a real record', async () => {
    const exemple = { ...evaluerChampsCalcules(module1, module1.exemples[0]), id: 'ex-module1-1', op_uuid: 'op-ex-module1-1', version_enregistrement: 1, est_exemple: true };
    await ecrireFiche(T, exemple, 'systeme');
    const issue = await enregistrerFormulaire(module1, avecValeur(module1, formulaireEdition(module1, exemple), 'quantite', 4), true, principal);
    expect(issue.etat).toBe('reussi');
    expect((await lireStore(T))[0]).toMatchObject({ id: 'ex-module1-1', est_exemple: false, montant_total: 700000 });
  });

  it('stores practice records apart, without journal', async () => {
    const issue = await enregistrerFormulaire(module1, rempli(formulaireNouveau(module1, {})), true, { ...principal, modeFormation: true });
    expect(issue.etat).toBe('reussi');
    expect((await lireStore(T))[0]).toMatchObject({ est_formation: true });
    expect(await lireStore('journal')).toEqual([]);
  });

  it('writes one record when the same form is submitted twice at once', async () => {
    const formulaire = rempli(formulaireNouveau(module1, {}));
    const issues = await Promise.all([
      enregistrerFormulaire(module1, formulaire, true, principal),
      enregistrerFormulaire(module1, formulaire, true, principal),
    ]);
    expect(issues.map((i) => i.etat)).toEqual(['reussi', 'reussi']);
    expect(await lireStore(T)).toHaveLength(1);
    expect(await lireStore('journal')).toHaveLength(1);
  });

  it('writes nothing without the write right or with invalid values', async () => {
    expect(await enregistrerFormulaire(module1, rempli(formulaireNouveau(module1, {})), false, principal)).toEqual({
      etat: 'refuse',
      message: 'Rôle Lecteur : enregistrement refusé (lecture seule).',
    });
    const invalide = avecValeur(module1, rempli(formulaireNouveau(module1, {})), 'montant_verse', -5000);
    expect(await enregistrerFormulaire(module1, invalide, true, principal)).toEqual({
      etat: 'invalide',
      erreurs: { montant_verse: 'Le champ « Acompte reçu » ne peut pas être négatif.' },
    });
    expect(await lireStore(T)).toEqual([]);
  });

  it('reports a storage failure with the generic message', async () => {
    const casse = { ...module1, table: 'table_inconnue' };
    expect(await enregistrerFormulaire(casse, rempli(formulaireNouveau(casse, {})), true, principal)).toEqual({
      etat: 'echec',
      message: 'Enregistrement non appliqué.',
      conflit: false,
    });
  });
});

describe('saving on a collaborator device', () => {
  it('sends an edit of version 3 as base version 3 and a record of version 4, writing nothing locally', async () => {
    const { recus, handler } = fauxCollaborateur((c) => ({ ok: true, record: c.record }));
    const fiche = { id: 'f1', op_uuid: 'ancien', version_enregistrement: 3, cree_le: '2026-01-02T00:00:00.000Z', ...rempli(formulaireNouveau(module1, {})).valeurs };
    const edition = avecValeur(module1, formulaireEdition(module1, fiche), 'nom_client', 'Nouveau nom');
    const issue = await enregistrerFormulaire(module1, edition, true, { utilisateur: 'collab', modeFormation: false, onMutationExterne: handler });
    expect(issue).toMatchObject({ etat: 'reussi', message: 'Modifications enregistrées.' });
    expect(recus).toHaveLength(1);
    const [m] = recus;
    expect(m).toMatchObject({ type: 'upsert', table: T, base_version: 3 });
    expect(m!.record).toMatchObject({
      id: 'f1',
      version_enregistrement: 4,
      nom_client: 'Nouveau nom',
      est_exemple: false,
      est_formation: false,
      cree_le: '2026-01-02T00:00:00.000Z',
      montant_total: 255000,
    });
    expect(m!.record!.op_uuid).toBe(edition.jeton.op);
    expect(await lireStore(T)).toEqual([]);
  });

  it('sends a new record without base version, as version 1', async () => {
    const { recus, handler } = fauxCollaborateur(() => ({ ok: true }));
    const issue = await enregistrerFormulaire(module1, rempli(formulaireNouveau(module1, {})), true, { utilisateur: 'collab', modeFormation: false, onMutationExterne: handler });
    expect(issue).toMatchObject({ etat: 'reussi', message: 'Enregistrement créé avec succès.' });
    expect(recus[0]).not.toHaveProperty('base_version');
    expect(recus[0]!.record).toMatchObject({ version_enregistrement: 1, est_formation: false });
    expect(recus[0]!.record!.cree_le).toBe(recus[0]!.record!.modifie_le);
  });

  it('writes locally in training mode', async () => {
    const { recus, handler } = fauxCollaborateur(() => ({ ok: true }));
    const issue = await enregistrerFormulaire(module1, rempli(formulaireNouveau(module1, {})), true, { utilisateur: 'collab', modeFormation: true, onMutationExterne: handler });
    expect(issue.etat).toBe('reussi');
    expect(recus).toEqual([]);
    expect((await lireStore(T))[0]).toMatchObject({ est_formation: true });
  });

  it.each<[string, ReponseChangement, object]>([
    ['a conflict', { ok: false, conflit: true }, { etat: 'echec', conflit: true, message: MESSAGE_CONFLIT }],
    ['a conflict with its message', { ok: false, conflit: true, message: 'Conflit de version détecté (HTTP 409) : choisissez la version à conserver.' }, { etat: 'echec', conflit: true, message: 'Conflit de version détecté (HTTP 409) : choisissez la version à conserver.' }],
    ['a refusal', { ok: false, message: 'Action refusée pour votre rôle.' }, { etat: 'echec', conflit: false, message: 'Action refusée pour votre rôle.' }],
    ['a refusal without message', { ok: false }, { etat: 'echec', conflit: false, message: MESSAGE_REFUS }],
    ['an offline queueing', { ok: true, horsLigne: true }, { etat: 'reussi', message: MESSAGE_HORS_LIGNE }],
    ['an offline queueing with its message', { ok: true, horsLigne: true, message: 'Hors ligne : opération mise en brouillon local.' }, { etat: 'reussi', message: 'Hors ligne : opération mise en brouillon local.' }],
    ['an acceptance with its message', { ok: true, message: 'Appliqué.' }, { etat: 'reussi', message: 'Appliqué.' }],
  ])('maps %s', async (_, reponse, attendu) => {
    const { handler } = fauxCollaborateur(() => reponse);
    const issue = await enregistrerFormulaire(module1, rempli(formulaireNouveau(module1, {})), true, { utilisateur: 'c', modeFormation: false, onMutationExterne: handler });
    expect(issue).toMatchObject(attendu);
  });

  it('keeps the completed record unless the main device answers one', () => {
    const complete = { id: 'x', version_enregistrement: 1 };
    expect(interpreterReponse({ ok: true, record: { id: 'x', version_enregistrement: 7 } }, complete).fiche).toEqual({ id: 'x', version_enregistrement: 7 });
    expect(interpreterReponse({ ok: true, record: 'pas un objet' }, complete).fiche).toBe(complete);
    expect(interpreterReponse({ ok: true, horsLigne: true, record: { id: 'autre' } }, complete).fiche).toBe(complete);
    expect(interpreterReponse(undefined, complete)).toEqual({ ok: false, message: MESSAGE_REFUS });
  });

  it("sends a change named by the record's operation, the record stamped whatever metadata the caller gave", async () => {
    const { recus, handler } = fauxCollaborateur(() => ({ ok: true }));
    const contexte = { utilisateur: 'collab', modeFormation: false, onMutationExterne: handler };
    await ecrireEnregistrement(T, { id: 'a', op_uuid: 'o', version_enregistrement: 40, cree_le: '2026-01-01T00:00:00.000Z', est_formation: true }, 5, contexte, '2025-06-01T00:00:00.000Z');
    await ecrireEnregistrement(T, { id: '', nom: 'n' }, undefined, contexte);
    const [edition, neuve] = recus;
    expect(edition).toMatchObject({ op_uuid: 'o', type: 'upsert', table: T, base_version: 5 });
    expect(edition!.record).toMatchObject({ id: 'a', op_uuid: 'o', version_enregistrement: 6, cree_le: '2025-06-01T00:00:00.000Z', est_formation: false });
    expect(edition!.record!.modifie_le).toBe(edition!.cree_le);
    expect(neuve!.record!.id).toMatch(UUID);
    expect(neuve!.op_uuid).toMatch(UUID);
    expect(neuve!.op_uuid).toBe(neuve!.record!.op_uuid);
    expect(neuve!.record).toMatchObject({ version_enregistrement: 1, cree_le: neuve!.cree_le });
  });
});
