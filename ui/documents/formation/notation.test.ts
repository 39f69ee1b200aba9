import 'fake-indexeddb/auto';
import { beforeEach, describe, expect, it } from 'vitest';
import { CATALOGUE, module1, type DefinitionModule } from '../../records/catalogue';
import { lireEntree, supprimerBase } from '../../records/db';
import { badgeModule, corriger, MESSAGE_REPONSES_INCOMPLETES, type ResultatModule } from './notation';
import { champCle, documentCle, genererQuestions } from './questions';
import { referenceCertificat, referenceDiplome, suffixeAleatoire } from './references';
import { corrigerEvaluation, diplomeDe, lireResultatsApprenant } from './resultats';

const QUESTIONS = genererQuestions(module1);
const BONNES = Object.fromEntries(QUESTIONS.map((q) => [q.id, q.bonneIndex]));
/** Answers with the first `n` questions right and the others wrong. */
const reponses = (n: number): Record<string, number> =>
  Object.fromEntries(QUESTIONS.map((q, i) => [q.id, i < n ? q.bonneIndex : (q.bonneIndex + 1) % 3]));

describe('questions from a module definition', () => {
  it('puts the right option first for q1 and q4, second for q2, q3 and q5', () => {
    for (const m of CATALOGUE) {
      const q = genererQuestions(m);
      expect(q.map((x) => x.id)).toEqual(['q1', 'q2', 'q3', 'q4', 'q5']);
      expect(q.map((x) => x.bonneIndex)).toEqual([0, 1, 1, 0, 1]);
      expect(q[0]!.options[0]).toBe(m.objetCentral);
      expect(q[0]!.enonce).toBe(`Quel objet métier principal gère le module « ${m.nom} » ?`);
    }
  });

  const sans = (champs: DefinitionModule['champs'], documents: DefinitionModule['documents'] = []): DefinitionModule => ({ ...module1, champs, documents });
  it.each([
    ['the first mandatory field', sans([{ cle: 'a', libelle: 'Libre', type: 'texte' }, { cle: 'b', libelle: 'Requis', type: 'texte', obligatoire: true }]), 'Requis'],
    ['the first field when all are optional', sans([{ cle: 'a', libelle: 'Libre', type: 'texte' }]), 'Libre'],
    ['"Référence" without fields', sans([]), 'Référence'],
  ])('q2 uses %s', (_cas, m, attendu) => {
    expect(champCle(m)).toBe(attendu);
    expect(genererQuestions(m)[1]!.options[1]).toBe(attendu);
  });

  it('q3 names the first document, else "Document <name> A4"', () => {
    expect(documentCle(sans([], [{ nom: 'Devis' }, { nom: 'Facture' }]))).toBe('Devis');
    expect(documentCle(sans([]))).toBe(`Document ${module1.nom} A4`);
  });
});

describe('marking', () => {
  const base = { apprenant: 'Awa Ngoma', moduleId: 'module1', moduleNom: module1.nom, questions: QUESTIONS, aujourdHui: '14/12/2026' };
  const neuve = () => 'CERT-YQZ-MODULE1-9052-AAAAAA';

  it.each([
    [5, 20, 'reussi', 'Évaluation réussie pour « ' + module1.nom + ' » : 20/20 (5/5 bonnes réponses). Certificat officiel débloqué !'],
    [4, 16, 'reussi', 'Évaluation réussie pour « ' + module1.nom + ' » : 16/20 (4/5 bonnes réponses). Certificat officiel débloqué !'],
    [3, 12, 'en_cours', 'Note obtenue : 12/20 (3/5). Le seuil requis est de 14/20 — relisez le guide et réessayez.'],
    [0, 0, 'en_cours', 'Note obtenue : 0/20 (0/5). Le seuil requis est de 14/20 — relisez le guide et réessayez.'],
  ])('%i right answers give %i/20 (%s) on a first attempt', (n, note, etat, message) => {
    const c = corriger({ ...base, reponses: reponses(n), stocke: null, nouvelleReference: neuve });
    expect(c.complet && c.resultat).toEqual({
      id: 'Awa Ngoma::module1',
      apprenant_id: 'Awa Ngoma',
      module_id: 'module1',
      etat,
      note,
      reference: 'CERT-YQZ-MODULE1-9052-AAAAAA',
      ...(note >= 14 ? { date_reussite: '14/12/2026', date_delivrance: '14/12/2026' } : {}),
    });
    expect(c.message).toBe(message);
  });

  it('refuses four answers', () => {
    const quatre = { ...BONNES };
    delete quatre.q5;
    expect(corriger({ ...base, reponses: quatre, stocke: null, nouvelleReference: neuve })).toEqual({ complet: false, message: MESSAGE_REPONSES_INCOMPLETES });
  });

  it('badges follow the stored note', () => {
    expect([null, 12, 14, 20].map((n) => badgeModule(n).texte)).toEqual(['À commencer', 'À reprendre', 'Réussi', 'Réussi']);
  });
});

describe('stored results across attempts', () => {
  beforeEach(async () => {
    await supprimerBase();
  });
  const evaluer = (n: number | 'quatre', jour: string, apprenant = 'Awa Ngoma') => {
    const r = n === 'quatre' ? (({ q5: _q5, ...reste }) => reste)(BONNES) : reponses(n);
    const [j, m, a] = jour.split('/').map(Number);
    return corrigerEvaluation({ apprenant, moduleId: 'module1', moduleNom: module1.nom, questions: QUESTIONS, reponses: r }, new Date(a!, m! - 1, j!, 10));
  };
  const stocke = (apprenant = 'Awa Ngoma') => lireEntree<ResultatModule>('formation', `${apprenant}::module1`);

  it('keeps the first reference, the best note and the first dates through fail, pass, lower retake', async () => {
    // [answers, day, message start, stored note, state, dates]
    const etapes: [number | 'quatre', string, string, number | undefined, string | undefined, string | undefined][] = [
      ['quatre', '01/12/2026', 'Répondez à l', undefined, undefined, undefined],
      [3, '02/12/2026', 'Note obtenue : 12/20 (3/5).', 12, 'en_cours', undefined],
      [4, '03/12/2026', 'Évaluation réussie pour « ' + module1.nom + ' » : 16/20 (4/5', 16, 'reussi', '03/12/2026'],
      [2, '04/12/2026', 'Note obtenue : 8/20 (2/5).', 16, 'reussi', '03/12/2026'],
      [5, '05/12/2026', 'Évaluation réussie pour « ' + module1.nom + ' » : 20/20 (5/5', 20, 'reussi', '03/12/2026'],
      ['quatre', '06/12/2026', 'Répondez à l', 20, 'reussi', '03/12/2026'],
    ];
    let reference: string | undefined;
    for (const [n, jour, debut, note, etat, date] of etapes) {
      const c = await evaluer(n, jour);
      expect(c.message.startsWith(debut), `${jour}: ${c.message}`).toBe(true);
      const r = await stocke();
      expect([r?.note, r?.etat, r?.date_reussite, r?.date_delivrance], jour).toEqual([note, etat, date, date]);
      if (r) {
        reference ??= r.reference;
        expect(r.reference).toBe(reference);
      }
    }
    expect(reference).toMatch(/^CERT-YQZ-MODULE1-\d{4}-[0-9A-HJKMNP-TV-Z]{6}$/);
  });

  it('two accounts with the same full name share their results; another name does not see them', async () => {
    await evaluer(5, '02/12/2026', 'Jean Mbemba');
    expect((await lireResultatsApprenant('Jean Mbemba')).module1?.note).toBe(20);
    expect(await lireResultatsApprenant('Jeanne Mbemba')).toEqual({});
  });

  it('stores the diploma reference once and gives it back at every opening', async () => {
    const premier = await diplomeDe('Awa Ngoma', new Date(2026, 11, 10));
    const second = await diplomeDe('Awa Ngoma', new Date(2026, 11, 14));
    expect(second).toEqual(premier);
    expect(premier.reference).toMatch(/^DIPL-YQZ-\d{4}-[0-9A-Z]{6}$/);
    expect(premier.date_delivrance).toBe('10/12/2026');
  });
});

describe('references', () => {
  it('keep the printed prefix and clock digits, and differ by their random part', () => {
    expect(referenceCertificat('module3', 1_796_094_619_052, 'ABCDEF')).toBe('CERT-YQZ-MODULE3-9052-ABCDEF');
    expect(referenceDiplome(7, 'ABCDEF')).toBe('DIPL-YQZ-0007-ABCDEF');
    expect(suffixeAleatoire(new Uint8Array([0, 31, 32, 255, 10, 17]))).toBe('0Z0ZAH');
    const tirees = new Set(Array.from({ length: 2000 }, () => referenceCertificat('module1', 1_796_094_619_052)));
    expect(tirees.size).toBe(2000);
  });
});
