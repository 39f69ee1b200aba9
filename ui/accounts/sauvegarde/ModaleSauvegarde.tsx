// The backup dialog as a global layer: export or restore with a passphrase that lives only here.
import { useState } from 'preact/hooks';
import { HABILLAGE_CADRE, Modale } from '../../base/Modale';
import { dialogueSauvegarde } from './etat';
import { confirmerSauvegarde, fermerDialogueSauvegarde } from './actions';
import {
  BOUTON_ANNULER,
  BOUTON_CHIFFRER,
  BOUTON_DECHIFFRER,
  EN_COURS_EXPORT,
  EN_COURS_IMPORT,
  ETIQUETTE_MODALE,
  INDICATION_CONFIRMATION,
  INDICATION_PHRASE,
  LIBELLE_CONFIRMATION,
  LIBELLE_PHRASE,
  TEXTE_EXPLICATION,
  TITRE_EXPORT,
  TITRE_IMPORT,
} from './textes';
import type { DialogueSauvegarde } from './types';
import './sauvegarde.css';

interface ProprietesChampPhrase {
  id: string;
  libelle: string;
  indication: string;
  /** A passphrase being chosen (export), not one being recalled (restore). */
  nouvelle: boolean;
  valeur: string;
  enCours: boolean;
  erreur: string;
  testId: string;
  /** Takes the focus when the dialog opens. */
  premier?: boolean;
  onValeur(valeur: string): void;
}

function ChampPhrase(p: ProprietesChampPhrase) {
  return (
    <div class="quorix-champ">
      <label for={p.id}>{p.libelle}</label>
      <input
        id={p.id}
        type="password"
        autocomplete={p.nouvelle ? 'new-password' : 'current-password'}
        placeholder={p.indication}
        value={p.valeur}
        disabled={p.enCours}
        aria-invalid={p.erreur !== ''}
        aria-describedby={p.erreur ? 'quorix-erreur-sauvegarde' : undefined}
        data-testid={p.testId}
        data-focus-initial={p.premier ? true : undefined}
        onInput={(e) => p.onValeur(e.currentTarget.value)}
      />
    </div>
  );
}

function Formulaire({ dialogue }: { dialogue: DialogueSauvegarde }) {
  const [phrase, setPhrase] = useState('');
  const [confirmation, setConfirmation] = useState('');
  const [erreur, setErreur] = useState('');
  const [enCours, setEnCours] = useState(false);
  const exporter = dialogue.mode === 'export';

  const confirmer = async (e: Event) => {
    e.preventDefault();
    if (enCours) return;
    setEnCours(true);
    setErreur('');
    try {
      // Let the busy state reach the screen before the key derivation and the large texts.
      await new Promise((r) => requestAnimationFrame(() => setTimeout(r, 0)));
      const message = await confirmerSauvegarde(dialogue, phrase, exporter ? confirmation : undefined);
      if (message !== null) setErreur(message);
    } finally {
      setEnCours(false);
    }
  };

  return (
    <Modale
      {...HABILLAGE_CADRE}
      classe="quorix-modal-sauvegarde"
      etiquette={ETIQUETTE_MODALE}
      aria-busy={enCours}
      testId="modal-sauvegarde"
      onFermer={fermerDialogueSauvegarde}
      occupe={enCours}
    >
      <form onSubmit={confirmer}>
        <h2>{exporter ? TITRE_EXPORT : TITRE_IMPORT}</h2>
        <p>{TEXTE_EXPLICATION}</p>
        <ChampPhrase
          id="quorix-phrase-sauvegarde"
          libelle={LIBELLE_PHRASE}
          indication={INDICATION_PHRASE}
          nouvelle={exporter}
          valeur={phrase}
          enCours={enCours}
          erreur={erreur}
          testId="input-phrase-sauvegarde"
          premier
          onValeur={(v) => {
            setPhrase(v);
            setErreur('');
          }}
        />
        {exporter && (
          <ChampPhrase
            id="quorix-phrase-sauvegarde-confirmation"
            libelle={LIBELLE_CONFIRMATION}
            indication={INDICATION_CONFIRMATION}
            nouvelle
            valeur={confirmation}
            enCours={enCours}
            erreur={erreur}
            testId="input-confirmation-sauvegarde"
            onValeur={(v) => {
              setConfirmation(v);
              setErreur('');
            }}
          />
        )}
        {erreur && (
          <p id="quorix-erreur-sauvegarde" class="quorix-error" role="alert" data-testid="erreur-sauvegarde">
            {erreur}
          </p>
        )}
        {enCours && (
          <p class="quorix-sauvegarde-en-cours" role="status">
            <span class="quorix-rouet" aria-hidden="true" />
            {exporter ? EN_COURS_EXPORT : EN_COURS_IMPORT}
          </p>
        )}
        <div class="quorix-modal-actions">
          <button type="button" class="quorix-bouton" onClick={fermerDialogueSauvegarde} disabled={enCours}>
            {BOUTON_ANNULER}
          </button>
          <button type="submit" class="quorix-bouton quorix-bouton-principal" data-testid="confirmer-sauvegarde" disabled={enCours}>
            {exporter ? BOUTON_CHIFFRER : BOUTON_DECHIFFRER}
          </button>
        </div>
      </form>
    </Modale>
  );
}

/** Each opening of the dialog gets its own form: a new file starts with an empty passphrase. */
const numeros = new WeakMap<DialogueSauvegarde, number>();
let prochain = 0;
function numero(d: DialogueSauvegarde): number {
  let n = numeros.get(d);
  if (n === undefined) numeros.set(d, (n = ++prochain));
  return n;
}

export function ModaleSauvegarde() {
  const dialogue = dialogueSauvegarde.value;
  if (!dialogue) return null;
  return <Formulaire key={numero(dialogue)} dialogue={dialogue} />;
}
