// The evaluation form of one module: five framed questions with three options each. After a
// submit with questions left blank, each of them is marked, the first is brought into view with
// focus on its first option, and the message sits by the buttons.
import { useEffect, useRef } from 'preact/hooks';
import { BarreMessage } from '../../base/BarreMessage';
import type { Question } from './questions';

export interface ProprietesQuiz {
  moduleNom: string;
  moduleId: string;
  questions: readonly Question[];
  reponses: Readonly<Record<string, number | undefined>>;
  /** Questions left blank at the last submit, still unanswered. */
  manquantes: ReadonlySet<string>;
  /** Grows at each submit refused for blanks: the first blank is shown again. */
  tentative: number;
  message: string;
  occupe: boolean;
  onRepondre: (questionId: string, index: number) => void;
  onFermerMessage: () => void;
  onAnnuler: () => void;
  onSoumettre: () => void;
}

export const TEXTE_REPONSE_MANQUANTE = 'Réponse manquante';

export function QuizFormation(p: ProprietesQuiz) {
  const formulaire = useRef<HTMLFormElement>(null);

  useEffect(() => {
    if (p.tentative === 0) return;
    const premiere = formulaire.current?.querySelector<HTMLFieldSetElement>('.quorix-quiz-manquante');
    if (!premiere) return;
    premiere.scrollIntoView({ block: 'center', behavior: 'instant' });
    premiere.querySelector<HTMLInputElement>('input')?.focus({ preventScroll: true });
  }, [p.tentative]);

  return (
    <form
      ref={formulaire}
      class="quorix-carte quorix-quiz"
      data-testid="quiz-formation"
      aria-labelledby="quorix-quiz-titre"
      onSubmit={(e) => {
        e.preventDefault();
        p.onSoumettre();
      }}
    >
      <h3 id="quorix-quiz-titre">Évaluation vérifiée — {p.moduleNom} (notée sur 20)</h3>
      {p.questions.map((q, n) => {
        const manquante = p.manquantes.has(q.id);
        const idManque = `quiz-manque-${q.id}`;
        return (
          <fieldset
            key={q.id}
            class={'quorix-quiz-question' + (manquante ? ' quorix-quiz-manquante' : '')}
            data-testid={`question-${q.id}`}
            aria-describedby={manquante ? idManque : undefined}
          >
            <legend>
              Question {n + 1}/5 — {q.enonce}
            </legend>
            {manquante && (
              <p id={idManque} class="quorix-quiz-manque">
                {TEXTE_REPONSE_MANQUANTE}
              </p>
            )}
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
        );
      })}
      <BarreMessage message={p.message} onFermer={p.onFermerMessage} testId="message-formation" classe="quorix-formation-message" />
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
