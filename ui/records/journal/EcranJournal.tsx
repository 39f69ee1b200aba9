// The journal screen: the latest entries handed in by the caller, and a button that checks the
// whole chain. The list is not refreshed while the screen stays open.
import { useEffect, useState } from 'preact/hooks';
import { Icone } from '../../base/icone';
import { lireJournalRecent, texteDe, verifierJournal, type EntreeJournal, type ResultatVerification } from '../db';
import {
  COLONNES_JOURNAL,
  LIBELLE_VERIFIER,
  MESSAGE_VERIFICATION_IMPOSSIBLE,
  TITRE_ECRAN_JOURNAL,
  empreinteCourte,
  texteHorodatageUtc,
  texteResultatVerification,
} from './affichage';
import './journal.css';

export interface ProprietesEcranJournal {
  /** The most recent entries, newest first. */
  entrees: readonly EntreeJournal[];
  /** The chain check; the stored journal's unless told. */
  verifier?: () => Promise<ResultatVerification>;
}

export function EcranJournal({ entrees, verifier = verifierJournal }: ProprietesEcranJournal) {
  const [resultat, setResultat] = useState<string | null>(null);
  const [enCours, setEnCours] = useState(false);

  async function lancerVerification() {
    setEnCours(true);
    try {
      setResultat(texteResultatVerification(await verifier()));
    } catch {
      setResultat(MESSAGE_VERIFICATION_IMPOSSIBLE);
    } finally {
      setEnCours(false);
    }
  }

  return (
    <section class="quorix-ecran quorix-journal" data-testid="ecran-journal" aria-labelledby="quorix-journal-titre">
      <div class="quorix-journal-entete">
        <h2 id="quorix-journal-titre">{TITRE_ECRAN_JOURNAL}</h2>
        <button
          type="button"
          class="quorix-bouton quorix-bouton-principal"
          data-testid="btn-verifier-journal"
          disabled={enCours}
          onClick={lancerVerification}
        >
          <Icone nom="check" />
          {LIBELLE_VERIFIER}
        </button>
      </div>
      {resultat !== null && (
        <p class="quorix-info" role="status" data-testid="resultat-journal">
          {resultat}
        </p>
      )}
      <div class="quorix-journal-defilement">
        <table class="quorix-journal-table">
          <thead>
            <tr>
              {COLONNES_JOURNAL.map((c) => (
                <th scope="col" key={c}>
                  {c}
                </th>
              ))}
            </tr>
          </thead>
          <tbody>
            {entrees.map((e, i) => (
              <tr key={texteDe(e.id) || i}>
                <td>{texteHorodatageUtc(e.horodatage)}</td>
                <td>{texteDe(e.utilisateur)}</td>
                <td>{texteDe(e.action)}</td>
                <td>{texteDe(e.cible)}</td>
                <td>
                  <code>{empreinteCourte(e.hash_courant)}</code>
                </td>
              </tr>
            ))}
          </tbody>
        </table>
      </div>
    </section>
  );
}

/** The screen loading its own entries once, for pages without the application controller. */
export function EcranJournalAutonome() {
  const [entrees, setEntrees] = useState<readonly EntreeJournal[]>([]);
  useEffect(() => {
    lireJournalRecent().then(setEntrees, () => setEntrees([]));
  }, []);
  return <EcranJournal entrees={entrees} />;
}
