// The evaluation form of one module: five framed questions with three options each.
import type { Question } from './questions';

export interface ProprietesQuiz {
  moduleNom: string;
  moduleId: string;
  questions: readonly Question[];
  reponses: Readonly<Record<string, number | undefined>>;
  occupe: boolean;
  onRepondre: (questionId: string, index: number) => void;
  onAnnuler: () => void;
  onSoumettre: () => void;
}

export function QuizFormation(p: ProprietesQuiz) {
  return (
    <form
      class="quorix-carte quorix-quiz"
      data-testid="quiz-formation"
      aria-labelledby="quorix-quiz-titre"
      onSubmit={(e) => {
        e.preventDefault();
        p.onSoumettre();
      }}
    >
      <h3 id="quorix-quiz-titre">Évaluation vérifiée — {p.moduleNom} (notée sur 20)</h3>
      {p.questions.map((q, n) => (
        <fieldset key={q.id} class="quorix-quiz-question">
          <legend>
            Question {n + 1}/5 — {q.enonce}
          </legend>
          {q.options.map((option, i) => (
            <label key={i} class="quorix-quiz-option">
              <input
                type="radio"
                name={`quiz-${p.moduleId}-${q.id}`}
                value={i}
                checked={p.reponses[q.id] === i}
                onChange={() => p.onRepondre(q.id, i)}
              />
              {option}
            </label>
          ))}
        </fieldset>
      ))}
      <div class="quorix-quiz-actions">
        <button type="button" class="quorix-bouton" onClick={p.onAnnuler}>
          Annuler
        </button>
        <button type="submit" class="quorix-bouton quorix-bouton-principal" data-testid="soumettre-quiz-formation" disabled={p.occupe}>
          Corriger et noter (/20)
        </button>
      </div>
    </form>
  );
}
