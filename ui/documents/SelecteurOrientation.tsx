// The orientation selector: a Portrait / Paysage radio pair, with the kind's recommendation.
import { motOrientation } from './geometrie';
import { orientationRecommandee } from './orientations';
import type { Orientation, TypeOrientation } from './types';
import './documents.css';

export interface ProprietesSelecteurOrientation {
  valeur: Orientation;
  typeDocument: TypeOrientation;
  onChange(o: Orientation): void;
  compact?: boolean;
  testIdPrefix?: string;
}

export function SelecteurOrientation(p: ProprietesSelecteurOrientation) {
  const prefixe = p.testIdPrefix ?? 'orientation';
  return (
    <div
      role="radiogroup"
      class="quorix-selecteur-orientation"
      aria-label="Orientation du document A4 (impression et PDF)"
      data-testid={prefixe + '-selecteur'}
    >
      <span>Orientation :</span>
      {(['portrait', 'landscape'] as const).map((o) => (
        <button
          key={o}
          type="button"
          role="radio"
          aria-checked={p.valeur === o ? 'true' : 'false'}
          class={'quorix-bouton quorix-bouton-compact' + (p.valeur === o ? ' quorix-actif' : '')}
          data-testid={prefixe + '-' + o}
          onClick={() => p.onChange(o)}
        >
          {motOrientation(o)}
        </button>
      ))}
      {!p.compact && <span class="quorix-recommande">{'(Recommandé : ' + motOrientation(orientationRecommandee(p.typeDocument)) + ')'}</span>}
    </div>
  );
}
