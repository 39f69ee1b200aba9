// Marking an evaluation: 4 marks per right answer out of 20, pass at 14. A pass is permanent
// (the best mark and the first dates are kept) and the reference is fixed at the first attempt.
import type { Question } from './questions';

export const SEUIL_REUSSITE = 14;
export const POINTS_PAR_BONNE_REPONSE = 4;
export const NOMBRE_QUESTIONS = 5;
export const MESSAGE_REPONSES_INCOMPLETES = 'Répondez à l\'ensemble des 5 questions avant de valider votre évaluation.';

/** A training result as stored in `formation` (one per learner and module). */
export interface ResultatModule {
  id: string;
  apprenant_id: string;
  module_id: string;
  etat: 'reussi' | 'en_cours';
  note: number;
  date_reussite?: string;
  date_delivrance?: string;
  reference: string;
}

export const idResultat = (apprenant: string, moduleId: string): string => `${apprenant}::${moduleId}`;

export type Correction =
  | { complet: false; message: string }
  | { complet: true; score: number; bonnes: number; resultat: ResultatModule; message: string };

export interface EntreeCorrection {
  apprenant: string;
  moduleId: string;
  moduleNom: string;
  questions: readonly Question[];
  /** Chosen option index per question id. */
  reponses: Readonly<Record<string, number | undefined>>;
  stocke?: Partial<ResultatModule> | null;
  aujourdHui: string;
  nouvelleReference: () => string;
}

const noteValide = (n: unknown): number | null => (typeof n === 'number' && Number.isFinite(n) ? n : null);

export function corriger(e: EntreeCorrection): Correction {
  const repondues = e.questions.filter((q) => typeof e.reponses[q.id] === 'number');
  if (e.questions.length < NOMBRE_QUESTIONS || repondues.length < e.questions.length) {
    return { complet: false, message: MESSAGE_REPONSES_INCOMPLETES };
  }
  const bonnes = e.questions.filter((q) => e.reponses[q.id] === q.bonneIndex).length;
  const score = bonnes * POINTS_PAR_BONNE_REPONSE;
  const stocke = e.stocke ?? {};
  const note = Math.max(noteValide(stocke.note) ?? 0, score);
  const reference = typeof stocke.reference === 'string' && stocke.reference ? stocke.reference : e.nouvelleReference();
  const reussi = note >= SEUIL_REUSSITE;
  const resultat: ResultatModule = {
    id: idResultat(e.apprenant, e.moduleId),
    apprenant_id: e.apprenant,
    module_id: e.moduleId,
    etat: reussi ? 'reussi' : 'en_cours',
    note,
    reference,
  };
  const dateReussite = stocke.date_reussite || (reussi ? e.aujourdHui : undefined);
  const dateDelivrance = stocke.date_delivrance || (reussi ? e.aujourdHui : undefined);
  if (dateReussite) resultat.date_reussite = dateReussite;
  if (dateDelivrance) resultat.date_delivrance = dateDelivrance;
  const message =
    score >= SEUIL_REUSSITE
      ? `Évaluation réussie pour « ${e.moduleNom} » : ${score}/20 (${bonnes}/5 bonnes réponses). Certificat officiel débloqué !`
      : `Note obtenue : ${score}/20 (${bonnes}/5). Le seuil requis est de ${SEUIL_REUSSITE}/20 — relisez le guide et réessayez.`;
  return { complet: true, score, bonnes, resultat, message };
}

export type Badge = { texte: 'À commencer' | 'Réussi' | 'À reprendre'; couleur: 'orange' | 'vert' };

export function badgeModule(note: number | null | undefined): Badge {
  if (note == null) return { texte: 'À commencer', couleur: 'orange' };
  return note >= SEUIL_REUSSITE ? { texte: 'Réussi', couleur: 'vert' } : { texte: 'À reprendre', couleur: 'orange' };
}
