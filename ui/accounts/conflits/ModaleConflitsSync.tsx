// The conflict dialog: the first queued conflict, field by field, and the user's choice.
import { useState } from 'preact/hooks';
import { HABILLAGE_CADRE, Modale } from '../../base/Modale';
import { lignesComparaison, nomModule, versionAffichee } from './comparaison';
import { cleConflit } from './liste';
import {
  badgeSource,
  boutonsConflit,
  BOUTON_REPORTER,
  COLONNE_CHAMP,
  ENTETE_DISTANTE_SUPPRIMEE,
  ENTETE_LOCALE_SUPPRIMEE,
  entetesConflit,
  ETIQUETTE_DIALOGUE_CONFLITS,
  METADONNEES_SEULES,
  NOTE_SUPPRESSION_DISTANTE,
  NOTE_SUPPRESSION_LOCALE,
  TEXTE_CONFLIT,
  titreConflits,
} from './textes';
import type { ChoixConflit, ConflitSync, ResultatResolution } from './types';
import './conflits.css';

export interface ProprietesModaleConflits {
  conflits: readonly ConflitSync[];
  onResoudre(conflit: ConflitSync, choix: ChoixConflit): Promise<ResultatResolution>;
  /** "Reporter": closes the dialog (the conflicts stay waiting). */
  onFermer(): void;
}

export function ModaleConflitsSync(p: ProprietesModaleConflits) {
  const [enCours, setEnCours] = useState(false);
  const [message, setMessage] = useState<{ texte: string; ok: boolean } | null>(null);
  const conflit = p.conflits[0];
  if (!conflit) return null;
  const cle = cleConflit(conflit);

  const lignes = lignesComparaison(conflit);
  const entetes = entetesConflit(conflit.source, versionAffichee(conflit.local), versionAffichee(conflit.distant));
  const boutons = boutonsConflit(conflit.source);
  const choisir = async (choix: ChoixConflit) => {
    if (enCours) return;
    setEnCours(true);
    try {
      const r = await p.onResoudre(conflit, choix);
      setMessage({ texte: r.message, ok: r.ok });
    } finally {
      setEnCours(false);
    }
  };

  return (
    // Each conflict that comes up gets focus on "keep mine", as the first one did.
    <Modale
      {...HABILLAGE_CADRE}
      classe="quorix-modal-conflits"
      etiquette={ETIQUETTE_DIALOGUE_CONFLITS}
      aria-busy={enCours}
      testId="modal-conflits-sync"
      onFermer={p.onFermer}
      occupe={enCours}
      cleFocus={cle}
    >
      <div class="quorix-conflits-tete">
        <div>
          <h2>{titreConflits(p.conflits.length)}</h2>
          <p class="quorix-conflits-fiche">
            Module : {nomModule(conflit.table)} · Fiche {conflit.id.slice(0, 12)}{' '}
            <span class={`quorix-badge-conflit quorix-badge-conflit-${conflit.source}`} data-testid="badge-source-conflit">
              {badgeSource(conflit.source)}
            </span>
          </p>
        </div>
        <button type="button" class="quorix-bouton" onClick={p.onFermer} disabled={enCours}>
          {BOUTON_REPORTER}
        </button>
      </div>
      <p>{TEXTE_CONFLIT}</p>
      <div class="quorix-conflits-defilement">
        <table class="quorix-conflits-table">
          <thead>
            <tr>
              <th scope="col">{COLONNE_CHAMP}</th>
              <th scope="col">
                {conflit.suppression === 'local' ? ENTETE_LOCALE_SUPPRIMEE : entetes.locale}
              </th>
              <th scope="col">
                {conflit.suppression === 'distant' ? ENTETE_DISTANTE_SUPPRIMEE : entetes.distante}
              </th>
            </tr>
          </thead>
          <tbody>
            {lignes.map((l) => (
              <tr
                key={l.cle}
                class={l.differe ? 'quorix-conflit-differe' : undefined}
                data-testid={`conflit-ligne-${l.cle}`}
                data-differe={l.differe ? 'oui' : 'non'}
              >
                <th scope="row">{l.libelle}</th>
                <td>{l.local}</td>
                <td>{l.distant}</td>
              </tr>
            ))}
          </tbody>
        </table>
      </div>
      {conflit.suppression && (
        <p class="quorix-conflits-note" data-testid="note-suppression-conflit">
          {conflit.suppression === 'local' ? NOTE_SUPPRESSION_LOCALE : NOTE_SUPPRESSION_DISTANTE}
        </p>
      )}
      {!conflit.suppression && !lignes.some((l) => l.differe) && <p class="quorix-conflits-note">{METADONNEES_SEULES}</p>}
      {message && (
        <p class={message.ok ? 'quorix-info' : 'quorix-error'} role="status" data-testid="message-conflit">
          {message.texte}
        </p>
      )}
      <div class="quorix-modal-actions">
        <button
          type="button"
          class="quorix-bouton"
          data-testid="conflit-prendre-distant"
          disabled={enCours}
          onClick={() => void choisir('distant')}
        >
          {boutons.prendre}
        </button>
        <button
          type="button"
          class="quorix-bouton quorix-bouton-principal"
          data-testid="conflit-garder-local"
          data-focus-initial
          disabled={enCours}
          onClick={() => void choisir('local')}
        >
          {boutons.garder}
        </button>
      </div>
    </Modale>
  );
}
