// The calendar pop-up of a date field: decade, month and year navigation, the day grid and
// the bottom actions. It only shows and reports; the field owns the value and the open state.
import type { Ref } from 'preact';
import { ANNEES_CALENDRIER, cellulesDuMois } from './calendrier';
import { JOURS_SEMAINE_FR, MOIS_FR } from './textes';

export interface ProprietesCalendrier {
  id: string;
  label: string;
  /** Shown month, 1 to 12. */
  mois: number;
  anneeAffichee: number;
  /** Day of the field's valid value when it lies in the shown month, else null. */
  jourActif: number | null;
  alignerADroite: boolean;
  refPopover: Ref<HTMLDivElement>;
  onMois: (mois: number) => void;
  onAnnee: (annee: number) => void;
  onDecennie: (sens: -1 | 1) => void;
  onJour: (jour: number) => void;
  onAujourdhui: () => void;
  onSysteme: () => void;
  onFermer: () => void;
}

export function CalendrierDate(p: ProprietesCalendrier) {
  const nomMois = MOIS_FR[p.mois - 1] ?? '';
  return (
    <div
      ref={p.refPopover}
      id={'cal-popover-' + p.id}
      class={'quorix-cal-popover' + (p.alignerADroite ? ' quorix-cal-droite' : '')}
      role="dialog"
      aria-label={'Calendrier ' + p.label}
      data-testid={'calendrier-popover-' + p.id}
    >
      <div class="quorix-cal-navigation">
        <button
          type="button"
          id={'cal-decennie-moins-' + p.id}
          data-testid={'cal-decennie-moins-' + p.id}
          class="quorix-cal-decennie"
          title="Reculer de 10 ans"
          // The spoken name starts with the visible text (speech users say what they see).
          aria-label="-10a : reculer de 10 ans"
          onClick={() => p.onDecennie(-1)}
        >
          -10a
        </button>
        <select
          id={'cal-mois-' + p.id}
          data-testid={'cal-mois-' + p.id}
          class="quorix-cal-liste"
          aria-label="Mois"
          value={String(p.mois)}
          onChange={(e) => p.onMois(Number(e.currentTarget.value))}
        >
          {MOIS_FR.map((nom, i) => (
            <option key={nom} value={String(i + 1)}>
              {nom}
            </option>
          ))}
        </select>
        <select
          id={'cal-annee-' + p.id}
          data-testid={'cal-annee-' + p.id}
          class="quorix-cal-liste"
          aria-label="Année"
          value={String(p.anneeAffichee)}
          onChange={(e) => p.onAnnee(Number(e.currentTarget.value))}
        >
          {ANNEES_CALENDRIER.map((a) => (
            <option key={a} value={String(a)}>
              {a}
            </option>
          ))}
        </select>
        <button
          type="button"
          id={'cal-decennie-plus-' + p.id}
          data-testid={'cal-decennie-plus-' + p.id}
          class="quorix-cal-decennie"
          title="Avancer de 10 ans"
          aria-label="+10a : avancer de 10 ans"
          onClick={() => p.onDecennie(1)}
        >
          +10a
        </button>
      </div>
      <div class="quorix-cal-grille">
        {JOURS_SEMAINE_FR.map((j) => (
          <span key={j} class="quorix-cal-entete" aria-hidden="true">
            {j}
          </span>
        ))}
        {cellulesDuMois(p.anneeAffichee, p.mois).map((jour, i) =>
          jour === null ? (
            <span key={'vide-' + i} class="quorix-cal-vide" aria-hidden="true" />
          ) : (
            <button
              key={jour}
              type="button"
              class={'quorix-cal-jour' + (jour === p.jourActif ? ' quorix-cal-actif' : '')}
              aria-label={`${jour} ${nomMois} ${p.anneeAffichee}`}
              aria-pressed={jour === p.jourActif ? 'true' : 'false'}
              onClick={() => p.onJour(jour)}
            >
              {jour}
            </button>
          ),
        )}
      </div>
      <div class="quorix-cal-actions">
        <button type="button" class="quorix-cal-action" onClick={p.onAujourdhui}>
          Aujourd'hui
        </button>
        <button type="button" class="quorix-cal-action" title="Sélecteur système" onClick={p.onSysteme}>
          Système
        </button>
        <button type="button" class="quorix-cal-action" onClick={p.onFermer}>
          Fermer
        </button>
      </div>
    </div>
  );
}
