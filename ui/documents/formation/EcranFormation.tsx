// The training screen: per-module cards with their state, practice mode, the evaluation, the
// certificate of a passed module and the diploma once every module is passed.
import { useEffect, useMemo, useRef, useState } from 'preact/hooks';
import type { DefinitionModule } from '../../records/catalogue';
import { BarreMessage } from '../../base/BarreMessage';
import { enregistrerCoucheRetour } from '../../base/couches-retour';
import { Icone } from '../../base/icone';
import { NOM_PRODUIT } from '../../base/produit';
import { badgeModule, SEUIL_REUSSITE } from './notation';
import { genererQuestions } from './questions';
import { QuizFormation } from './QuizFormation';
import { compterFichesFormation, corrigerEvaluation, diplomeDe, lireResultatsApprenant, type ResultatsApprenant } from './resultats';
import { genererTitrePdf } from './pdf-titre';
import type { ParametresTitre } from './titre';
import { VueTitre } from './VueTitre';
import './formation.css';

export interface ProprietesEcranFormation {
  modules: readonly DefinitionModule[];
  apprenant: string;
  onDemarrerPratique: (moduleId: string) => void;
}

interface EtatQuiz {
  module: DefinitionModule;
  reponses: Record<string, number | undefined>;
  /** Questions left blank at the last submit and not answered since. */
  manquantes: ReadonlySet<string>;
  tentative: number;
}

const quizNeuf = (module: DefinitionModule): EtatQuiz => ({ module, reponses: {}, manquantes: new Set(), tentative: 0 });

const noteDe = (r: ResultatsApprenant[string] | undefined): number | null => (typeof r?.note === 'number' && Number.isFinite(r.note) ? r.note : null);

export function EcranFormation({ modules, apprenant, onDemarrerPratique }: ProprietesEcranFormation) {
  const [resultats, setResultats] = useState<ResultatsApprenant>({});
  const [fichesFormation, setFichesFormation] = useState<Record<string, number>>({});
  const [quiz, setQuiz] = useState<EtatQuiz | null>(null);
  const [message, setMessage] = useState('');
  const [titre, setTitre] = useState<ParametresTitre | null>(null);
  const [occupe, setOccupe] = useState(false);

  // The back request closes the title view before it leaves the screen.
  const titreOuvert = useRef(false);
  titreOuvert.current = titre !== null;
  useEffect(() => enregistrerCoucheRetour({ nom: 'titre-formation', ouverte: () => titreOuvert.current, fermer: () => setTitre(null) }), []);

  const recharger = async () => {
    try {
      const [r, f] = await Promise.all([lireResultatsApprenant(apprenant), compterFichesFormation()]);
      setResultats(r);
      setFichesFormation(f);
    } catch {
      // An unreadable store shows every module as not started.
    }
  };
  useEffect(() => void recharger(), [apprenant]);

  const questions = useMemo(() => (quiz ? genererQuestions(quiz.module) : []), [quiz?.module]);
  const reussis = modules.filter((m) => (noteDe(resultats[m.id]) ?? -1) >= SEUIL_REUSSITE).length;
  const diplomeAcquis = modules.length > 0 && reussis === modules.length;

  const soumettre = async () => {
    if (!quiz || occupe) return;
    setOccupe(true);
    try {
      const c = await corrigerEvaluation({ apprenant, moduleId: quiz.module.id, moduleNom: quiz.module.nom, questions, reponses: quiz.reponses });
      setMessage(c.message);
      if (!c.complet) {
        const blanches = questions.filter((q) => typeof quiz.reponses[q.id] !== 'number').map((q) => q.id);
        setQuiz({ ...quiz, manquantes: new Set(blanches), tentative: quiz.tentative + 1 });
        return;
      }
      setQuiz(null);
      await recharger();
    } finally {
      setOccupe(false);
    }
  };

  const ouvrirCertificat = (m: DefinitionModule) => {
    const r = resultats[m.id] ?? {};
    setTitre({
      typeTitre: 'certificat',
      moduleNom: m.nom,
      note: noteDe(r) ?? 0,
      dateReussite: r.date_reussite ?? '',
      dateDelivrance: r.date_delivrance ?? '',
      reference: r.reference ?? '',
      apprenant,
    });
  };

  const ouvrirDiplome = async () => {
    const d = await diplomeDe(apprenant);
    setTitre({ typeTitre: 'diplome', moduleNom: '', note: 20, dateReussite: d.date_reussite, dateDelivrance: d.date_delivrance, reference: d.reference, apprenant });
  };

  const telecharger = async () => {
    if (!titre || occupe) return;
    setOccupe(true);
    try {
      const r = await genererTitrePdf(titre);
      setMessage(r.message || 'Titre PDF généré.');
    } finally {
      setOccupe(false);
    }
  };

  return (
    <section class="quorix-ecran quorix-formation" data-testid="ecran-formation" aria-labelledby="quorix-formation-titre">
      <div class="quorix-carte">
        <h2 id="quorix-formation-titre">Formation officielle — {NOM_PRODUIT}</h2>
        <p data-testid="progression-formation">
          Apprenant : {apprenant} · Progression : {reussis} module(s) réussi(s) sur {modules.length} (seuil de réussite : {SEUIL_REUSSITE}/20).
        </p>
        <p class="quorix-formation-aide">
          Vos résultats sont enregistrés au nom complet de votre compte : deux comptes portant le même nom complet partagent les mêmes
          résultats et certificats.
        </p>
      </div>

      {/* While the evaluation is open its message sits by its buttons. */}
      <BarreMessage message={quiz ? '' : message} onFermer={() => setMessage('')} testId="message-formation" classe="quorix-formation-message" />

      {quiz ? (
        <QuizFormation
          moduleNom={quiz.module.nom}
          moduleId={quiz.module.id}
          questions={questions}
          reponses={quiz.reponses}
          manquantes={quiz.manquantes}
          tentative={quiz.tentative}
          message={message}
          occupe={occupe}
          onRepondre={(id, i) => {
            const manquantes = new Set(quiz.manquantes);
            manquantes.delete(id);
            setQuiz({ ...quiz, reponses: { ...quiz.reponses, [id]: i }, manquantes });
          }}
          onFermerMessage={() => setMessage('')}
          onAnnuler={() => {
            setMessage('');
            setQuiz(null);
          }}
          onSoumettre={() => void soumettre()}
        />
      ) : null}

      {diplomeAcquis ? (
        <div class="quorix-carte quorix-formation-diplome" data-testid="carte-diplome">
          <h3>Diplôme officiel QUORIX de fin de formation acquis</h3>
          <p>Tous les 5 modules ont atteint le seuil de {SEUIL_REUSSITE}/20.</p>
          <button type="button" class="quorix-bouton quorix-bouton-principal" data-testid="ouvrir-diplome" onClick={() => void ouvrirDiplome()}>
            <Icone nom="diplome" />
            Ouvrir le diplôme officiel QUORIX
          </button>
        </div>
      ) : null}

      <div class="quorix-formation-cartes">
        {modules.map((m) => {
          const note = noteDe(resultats[m.id]);
          const badge = badgeModule(note);
          return (
            <article key={m.id} class="quorix-carte quorix-formation-module" data-testid={`formation-${m.id}`}>
              <div class="quorix-formation-module-tete">
                <h3>{m.nom}</h3>
                <span class={`quorix-formation-badge quorix-formation-badge-${badge.couleur}`}>{badge.texte}</span>
              </div>
              <p>
                Exercice guidé sur « {m.objetCentral} » · Fiches d'entraînement créées : {fichesFormation[m.id] ?? 0} · Note :{' '}
                {note === null ? 'À évaluer' : `${note}/20`}
              </p>
              <div class="quorix-formation-actions">
                <button type="button" class="quorix-bouton" onClick={() => onDemarrerPratique(m.id)}>
                  <Icone nom="formation" />
                  S'entraîner en mode formation
                </button>
                <button
                  type="button"
                  class="quorix-bouton quorix-bouton-principal"
                  data-testid={`evaluer-${m.id}`}
                  onClick={() => {
                    setMessage('');
                    setQuiz(quizNeuf(m));
                  }}
                >
                  Passer l'évaluation (/20)
                </button>
                {note !== null && note >= SEUIL_REUSSITE ? (
                  <button type="button" class="quorix-bouton" data-testid={`certificat-${m.id}`} onClick={() => ouvrirCertificat(m)}>
                    <Icone nom="certificat" />
                    Certificat officiel
                  </button>
                ) : null}
              </div>
            </article>
          );
        })}
      </div>

      {titre ? <VueTitre titre={titre} occupe={occupe} onFermer={() => setTitre(null)} onTelecharger={() => void telecharger()} /> : null}
    </section>
  );
}
