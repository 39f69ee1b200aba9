// The date field of the record form: masked text input, calendar pop-up and the system picker.
import { useEffect, useLayoutEffect, useRef, useState } from 'preact/hooks';
import type {
  TargetedEvent,
  TargetedFocusEvent,
  TargetedInputEvent,
  TargetedMouseEvent,
  TargetedTouchEvent,
} from 'preact';
import { Icone } from '../../base/icone';
import { CalendrierDate } from './CalendrierDate';
import { borneAnneeCalendrier, deplacerDecennie } from './calendrier';
import { dateDuJour, enTexte, formerDateFr, isoVersDateFr } from './conversions';
import { lireDateTexte } from './lecture';
import { curseurApresMasque, estSaisieLibre, LONGUEUR_SAISIE_MAX, masquerDate, segmentSousCurseur } from './masque';
import { EVENEMENT_RETOUR_CALENDRIER, PLACEHOLDER_DATE } from './textes';
import { verifierDate, verifierDateEnCours, verifierDateQuittee } from './verification';
import './dates.css';

export { EVENEMENT_RETOUR_CALENDRIER } from './textes';

/** Phone width of a form field: half a row or the whole row. */
export type LargeurTelephone = 'half' | 'full';

export interface ProprietesChampDate {
  /** Field id: the input's element id and the suffix of every test id. */
  id: string;
  /** Short label, without the required mark. */
  label: string;
  /** Current date text; anything else shows as text (or empty) without failing. */
  valeur: unknown;
  obligatoire?: boolean;
  /** Error given by the form (last save attempt); the field's own error takes precedence. */
  erreur?: string;
  /** Title of the label. */
  tooltip?: string;
  /** Width in its row on wide screens, in percent (25 when none is given). */
  pourcentage?: number;
  profil?: string;
  ligneIndex?: number;
  largeurTelephone?: LargeurTelephone;
  /**
   * The custom properties carrying the field's narrowest widths (the form's `proprietesLargeurs`);
   * a field that cannot get its width in its row moves to the next one. By default, room for a
   * whole "JJ/MM/AAAA" and the calendar button.
   */
  proprietesLargeur?: Readonly<Record<string, string>>;
  /** Share of the room left in its row once every field has its width (0 by default: none). */
  poids?: number;
  /** Receives every new value of the field. */
  onChange: (valeur: string) => void;
}

const LARGEUR_PAR_DEFAUT = 25;
/** Two taps ending closer than this count as a double tap. */
const DELAI_DOUBLE_TAPE_MS = 320;
const TITRE_BOUTON = 'Choisir dans le calendrier (sélection directe année / décennie)';

function largeurValide(pourcentage: number | undefined): number {
  return typeof pourcentage === 'number' && Number.isFinite(pourcentage) && pourcentage > 0
    ? Math.min(100, pourcentage)
    : LARGEUR_PAR_DEFAUT;
}

/** Month and year a valid date text names (from its ISO form), or null. */
function moisEtAnnee(iso: string | undefined): { mois: number; annee: number; jour: number } | null {
  if (!iso) return null;
  const [a, m, j] = iso.split('-').map(Number);
  return a && m && j ? { annee: a, mois: m, jour: j } : null;
}

export function ChampDate(p: ProprietesChampDate) {
  const obligatoire = p.obligatoire === true;
  const texte = enTexte(p.valeur);
  const [erreurPropre, setErreurPropre] = useState('');
  const [ouvert, setOuvert] = useState(false);
  const [moisAffiche, setMoisAffiche] = useState(1);
  const [anneeAffichee, setAnneeAffichee] = useState(() => new Date().getFullYear());
  const [alignerADroite, setAlignerADroite] = useState(false);

  const racine = useRef<HTMLDivElement>(null);
  const saisie = useRef<HTMLInputElement>(null);
  const bouton = useRef<HTMLButtonElement>(null);
  const systeme = useRef<HTMLInputElement>(null);
  const popover = useRef<HTMLDivElement>(null);
  const finDernierTape = useRef(Number.NEGATIVE_INFINITY);

  const erreurAffichee = erreurPropre || p.erreur || '';
  const idErreur = 'erreur-date-' + p.id;

  function preparerSysteme(iso: string | undefined) {
    if (systeme.current && iso) systeme.current.value = iso;
  }

  /** Closes the pop-up; focus that was inside it goes back to the button that opened it. */
  function fermer() {
    const focusDedans = popover.current?.contains(document.activeElement) ?? false;
    setOuvert(false);
    if (focusDedans) bouton.current?.focus();
  }

  /** Sets a value chosen outside the text input (calendar, system picker). */
  function choisir(valeur: string) {
    const r = verifierDate(valeur);
    setErreurPropre(r.message ?? '');
    p.onChange(valeur);
    preparerSysteme(r.iso);
    fermer();
  }

  function surSaisie(e: TargetedInputEvent<HTMLInputElement>) {
    const champ = e.currentTarget;
    const brut = champ.value;
    const masque = masquerDate(brut);
    if (masque !== brut) {
      const curseur = curseurApresMasque(brut, champ.selectionStart ?? brut.length, masque);
      champ.value = masque;
      if (document.activeElement === champ) champ.setSelectionRange(curseur, curseur);
    }
    setErreurPropre(verifierDateEnCours(masque, obligatoire).message ?? '');
    p.onChange(masque);
  }

  /** Leaving the input: a date written another way ("5/1/26", "15 mars 2026") is read and shown
   * as "JJ/MM/AAAA"; what cannot be read keeps its text and gets the reason. */
  function surSortie(e: TargetedFocusEvent<HTMLInputElement>) {
    const valeur = e.currentTarget.value;
    if (!estSaisieLibre(valeur)) {
      setErreurPropre(verifierDateQuittee(valeur, obligatoire).message ?? '');
      return;
    }
    const lue = lireDateTexte(valeur);
    if (!lue.ok) {
      setErreurPropre(lue.message + '.');
      return;
    }
    setErreurPropre(verifierDateQuittee(lue.date, obligatoire).message ?? '');
    preparerSysteme(verifierDate(lue.date).iso);
    p.onChange(lue.date);
  }

  function selectionnerSegment() {
    const champ = saisie.current;
    if (!champ) return;
    const [debut, fin] = segmentSousCurseur(champ.selectionStart ?? 0);
    champ.setSelectionRange(debut, fin);
  }

  function surPression(e: TargetedMouseEvent<HTMLInputElement>) {
    // The browser's own word selection on a second press would replace the caret we read.
    if (e.detail > 1) e.preventDefault();
  }

  function surFinTape(e: TargetedTouchEvent<HTMLInputElement>) {
    if (e.timeStamp - finDernierTape.current < DELAI_DOUBLE_TAPE_MS) {
      // No emulated mouse events for the second tap: the caret of the first one stays.
      e.preventDefault();
      selectionnerSegment();
      finDernierTape.current = Number.NEGATIVE_INFINITY;
    } else {
      finDernierTape.current = e.timeStamp;
    }
  }

  function basculerCalendrier() {
    const r = verifierDate(texte);
    preparerSysteme(r.iso);
    if (ouvert) {
      fermer();
      return;
    }
    const date = moisEtAnnee(r.iso);
    const maintenant = new Date();
    setMoisAffiche(date ? date.mois : maintenant.getMonth() + 1);
    // A typed year outside the calendar's range opens at the nearest year the lists offer.
    setAnneeAffichee(borneAnneeCalendrier(date ? date.annee : maintenant.getFullYear()));
    setAlignerADroite(false);
    setOuvert(true);
  }

  function ouvrirSysteme() {
    const champ = systeme.current;
    if (!champ) return;
    if (typeof champ.showPicker === 'function') {
      try {
        champ.showPicker();
        return;
      } catch {
        // Refused (no user activation, unsupported type): a click opens it instead.
      }
    }
    champ.click();
  }

  function surChoixSysteme(e: TargetedEvent<HTMLInputElement>) {
    const iso = e.currentTarget.value;
    if (iso) choisir(isoVersDateFr(iso));
  }

  // While open: Escape, the shell's calendar back event and a press outside the field close it.
  // A layout effect, so a back press or Escape right after opening is not missed before paint.
  useLayoutEffect(() => {
    if (!ouvert) return;
    const surTouche = (e: KeyboardEvent) => {
      if (e.key !== 'Escape') return;
      e.preventDefault();
      e.stopPropagation();
      fermer();
    };
    const surRetour = () => fermer();
    const surPressionDocument = (e: PointerEvent) => {
      if (racine.current && e.target instanceof Node && !racine.current.contains(e.target)) setOuvert(false);
    };
    window.addEventListener('keydown', surTouche, true);
    window.addEventListener(EVENEMENT_RETOUR_CALENDRIER, surRetour);
    document.addEventListener('pointerdown', surPressionDocument, true);
    return () => {
      window.removeEventListener('keydown', surTouche, true);
      window.removeEventListener(EVENEMENT_RETOUR_CALENDRIER, surRetour);
      document.removeEventListener('pointerdown', surPressionDocument, true);
    };
  }, [ouvert]);

  // Opening moves focus into the pop-up: the chosen day, else the month list.
  useEffect(() => {
    if (!ouvert || !popover.current) return;
    popover.current.querySelector<HTMLElement>('.quorix-cal-actif, select')?.focus();
  }, [ouvert]);

  // A field near the right edge opens its pop-up leftwards rather than past the window.
  useLayoutEffect(() => {
    if (!ouvert || !popover.current) return;
    const bord = popover.current.getBoundingClientRect().right;
    if (bord > document.documentElement.clientWidth) setAlignerADroite(true);
  }, [ouvert]);

  const valeurValide = moisEtAnnee(verifierDate(texte).iso);
  const jourActif =
    valeurValide && valeurValide.mois === moisAffiche && valeurValide.annee === anneeAffichee ? valeurValide.jour : null;

  return (
    <div
      ref={racine}
      class={'quorix-date quorix-champ-court ' + (p.largeurTelephone === 'half' ? 'quorix-date-demi' : 'quorix-date-plein')}
      style={{
        '--quorix-champ-largeur': `${largeurValide(p.pourcentage)}%`,
        '--quorix-champ-poids': String(p.poids ?? 0),
        ...p.proprietesLargeur,
      }}
      data-profil={p.profil}
      data-ligne={p.ligneIndex}
    >
      <label class="quorix-date-label" for={p.id} title={p.tooltip}>
        {p.label}
        {obligatoire ? ' *' : ''}
      </label>
      <div class="quorix-date-ligne">
        <input
          ref={saisie}
          id={p.id}
          class={'quorix-date-saisie' + (erreurAffichee ? ' quorix-invalide' : '')}
          data-testid={'champ-' + p.id}
          data-date-fr="1"
          type="text"
          inputMode="numeric"
          maxLength={LONGUEUR_SAISIE_MAX}
          autoComplete="off"
          placeholder={PLACEHOLDER_DATE}
          value={texte}
          aria-required={obligatoire ? 'true' : undefined}
          aria-invalid={erreurAffichee ? 'true' : undefined}
          aria-describedby={erreurAffichee ? idErreur : undefined}
          onInput={surSaisie}
          onBlur={surSortie}
          onMouseDown={surPression}
          onDblClick={selectionnerSegment}
          onTouchEnd={surFinTape}
        />
        <button
          ref={bouton}
          type="button"
          class="quorix-date-bouton"
          title={TITRE_BOUTON}
          aria-label={'Ouvrir le calendrier pour ' + p.label}
          aria-haspopup="dialog"
          aria-expanded={ouvert ? 'true' : 'false'}
          aria-controls={ouvert ? 'cal-popover-' + p.id : undefined}
          data-testid={'calendrier-' + p.id}
          onClick={basculerCalendrier}
        >
          <Icone nom="calendrier" />
        </button>
        <input
          ref={systeme}
          type="date"
          class="quorix-date-systeme"
          tabIndex={-1}
          aria-hidden="true"
          data-testid={'datepicker-' + p.id}
          onChange={surChoixSysteme}
        />
      </div>
      {ouvert && (
        <CalendrierDate
          id={p.id}
          label={p.label}
          mois={moisAffiche}
          anneeAffichee={anneeAffichee}
          jourActif={jourActif}
          alignerADroite={alignerADroite}
          refPopover={popover}
          onMois={setMoisAffiche}
          onAnnee={setAnneeAffichee}
          onDecennie={(sens) => setAnneeAffichee((a) => deplacerDecennie(a, sens))}
          onJour={(jour) => choisir(formerDateFr(anneeAffichee, moisAffiche, jour))}
          onAujourdhui={() => {
            const aujourdhui = dateDuJour();
            setErreurPropre('');
            p.onChange(aujourdhui);
            preparerSysteme(verifierDate(aujourdhui).iso);
            fermer();
          }}
          onSysteme={ouvrirSysteme}
          onFermer={fermer}
        />
      )}
      <div id={idErreur} class="quorix-date-erreur" data-testid={idErreur} aria-live="polite">
        {erreurAffichee}
      </div>
    </div>
  );
}
