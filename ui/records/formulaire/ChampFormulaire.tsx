// One field of the record form: label with its required mark and help mark, the input of the
// field's type, the hint line and the error of the last save attempt.
import type { TargetedInputEvent } from 'preact';
import type { DefinitionChamp } from '../catalogue/types';
import type { EntreeDisposition, LargeurTelephone } from '../champs/disposition';
import { proprietesLargeurs, type LargeursMinimales } from '../champs/largeur-minimale';
import { estCleTelephone } from '../champs/libelles';
import { lireSaisieNombre, texteMontant, texteSaisieNombre } from '../champs/montants';
import type { PresentationChamp } from '../champs/presentation';
import { ListeDeroulante } from '../../base/ListeDeroulante';
import { ChampDate } from '../dates/ChampDate';
import { MarqueAide } from './MarqueAide';
import { erreurNombre } from './validation';
import { SaisieSuggeree } from './SaisieSuggeree';

export interface ProprietesChamp {
  champ: DefinitionChamp;
  presentation: PresentationChamp;
  /** The computed value (what is shown and saved). */
  valeur: unknown;
  erreur?: string;
  disposition?: EntreeDisposition;
  /** Narrowest width of the field (CSS length): its whole typical value and its label. */
  largeurMin?: LargeursMinimales;
  largeurTelephone?: LargeurTelephone;
  devise?: string;
  /** This number input has focus (it then shows its raw value). */
  focus: boolean;
  /** What was typed in this number input while it reads as empty (a lone "-" stays visible). */
  saisieBrute: string;
  /** Names to suggest while this text field is typed. */
  suggestions?: readonly string[];
  /** Shown, not typed: the value follows other values (a record's lines). */
  lectureSeule?: boolean;
  onChange(cle: string, valeur: unknown, saisie?: string): void;
  onFocus(cle: string | null): void;
}

const texte = (v: unknown): string => (v === undefined || v === null ? '' : String(v));

/**
 * Shows the raw value of a number input that just got focus, keeping a select-all or the caret
 * at the same digit. Done in a microtask, before the next render: the browser settles the
 * selection of a focus (a click, a tab, a select-all) only after the focus event.
 */
function montrerBrut(el: HTMLInputElement, brut: string): void {
  const affiche = el.value;
  queueMicrotask(() => {
    // Text typed or pasted meanwhile (in the same task as the focus) is the user's: kept.
    if (document.activeElement !== el || el.value === brut || el.value !== affiche) return;
    const ancien = el.value;
    const tout = ancien.length > 0 && el.selectionStart === 0 && el.selectionEnd === ancien.length;
    const gardes = ancien.slice(0, el.selectionStart ?? ancien.length).replace(/[^0-9-]/g, '').length;
    el.value = brut;
    if (tout) {
      el.select();
      return;
    }
    let position = 0;
    for (let vus = 0; position < brut.length && vus < gardes; position++) {
      if (/[0-9-]/.test(brut[position]!)) vus++;
    }
    el.setSelectionRange(position, position);
  });
}

function Saisie(p: ProprietesChamp & { describedBy: string; invalide: boolean }) {
  const { champ, presentation, valeur } = p;
  const communs = {
    id: 'f-' + champ.cle,
    'data-testid': 'champ-' + champ.cle,
    'aria-describedby': p.describedBy,
    'aria-invalid': p.invalide ? ('true' as const) : undefined,
    'aria-required': champ.obligatoire ? ('true' as const) : undefined,
    class: p.invalide ? 'quorix-invalide' : undefined,
  };
  switch (champ.type) {
    case 'select':
    case 'statut': {
      const options = champ.options ?? [];
      const actuelle = texte(valeur);
      // A stored value outside the options (an import) stays visible and is kept unless changed.
      const etrangere = actuelle !== '' && !options.includes(actuelle);
      const { class: _classe, ...attributs } = communs;
      return (
        <ListeDeroulante
          {...attributs}
          invalide={p.invalide}
          valeur={actuelle}
          options={[
            { valeur: '', libelle: 'Sélectionner...' },
            ...(etrangere ? [{ valeur: actuelle, libelle: actuelle }] : []),
            ...options.map((o) => ({ valeur: o, libelle: o })),
          ]}
          onChange={(e) => p.onChange(champ.cle, e.currentTarget.value)}
        />
      );
    }
    case 'textarea':
      return (
        <textarea
          {...communs}
          rows={3}
          placeholder={presentation.placeholder}
          value={texte(valeur)}
          onInput={(e) => p.onChange(champ.cle, e.currentTarget.value)}
        />
      );
    case 'calcule':
      return (
        <input
          {...communs}
          type="text"
          readOnly
          value={typeof valeur === 'number' ? texteMontant(valeur, p.devise) : texte(valeur)}
        />
      );
    case 'entier':
    case 'montant': {
      if (p.lectureSeule) return <input {...communs} type="text" readOnly value={texteSaisieNombre(valeur, champ.type, false)} />;
      // While typing, the text stays as typed ("150 000,5" is not rewritten under the caret);
      // once left, it shows the number that will be saved, or the entry that cannot be.
      const affiche = p.focus && (p.saisieBrute !== '' || texte(valeur) === '') ? p.saisieBrute : texteSaisieNombre(valeur, champ.type, p.focus);
      return (
        <input
          {...communs}
          type="text"
          inputMode="numeric"
          autoComplete="off"
          placeholder={presentation.placeholder}
          value={affiche}
          onFocus={(e) => {
            montrerBrut(e.currentTarget, texteSaisieNombre(valeur, champ.type, true));
            p.onFocus(champ.cle);
          }}
          onBlur={() => p.onFocus(null)}
          onInput={(e) => p.onChange(champ.cle, lireSaisieNombre(e.currentTarget.value, champ.type), e.currentTarget.value)}
        />
      );
    }
    default: {
      if (p.suggestions && !estCleTelephone(champ.cle)) {
        const { id, ...attributs } = communs;
        return (
          <SaisieSuggeree
            id={id}
            cle={champ.cle}
            valeur={texte(valeur)}
            candidats={p.suggestions}
            placeholder={presentation.placeholder}
            attributs={attributs}
            onChange={(v) => p.onChange(champ.cle, v)}
          />
        );
      }
      const proprietes = {
        ...communs,
        placeholder: presentation.placeholder,
        value: texte(valeur),
        onInput: (e: TargetedInputEvent<HTMLInputElement>) => p.onChange(champ.cle, e.currentTarget.value),
      };
      return estCleTelephone(champ.cle) ? <input {...proprietes} type="tel" /> : <input {...proprietes} type="text" />;
    }
  }
}

export function ChampFormulaire(p: ProprietesChamp) {
  const { champ, presentation, disposition } = p;
  if (champ.type === 'date') {
    return (
      <ChampDate
        id={champ.cle}
        label={presentation.label}
        valeur={p.valeur}
        obligatoire={champ.obligatoire === true}
        erreur={p.erreur}
        tooltip={presentation.tooltip}
        pourcentage={disposition?.pourcentage}
        profil={disposition?.profil}
        ligneIndex={disposition?.ligneIndex}
        largeurTelephone={p.largeurTelephone}
        proprietesLargeur={proprietesLargeurs(p.largeurMin)}
        poids={disposition?.pourcentage}
        onChange={(v) => p.onChange(champ.cle, v)}
      />
    );
  }
  const idHint = 'hint-' + champ.cle;
  const idErreur = 'erreur-' + champ.cle;
  // A number entry that cannot be read says so as soon as the field is left, not only on saving.
  const erreur = p.erreur ?? (p.focus ? '' : (erreurNombre(champ, p.valeur) ?? ''));
  return (
    <div
      class={'quorix-form-champ' + (p.largeurTelephone === 'half' ? ' quorix-form-demi' : '')}
      style={{
        '--quorix-champ-largeur': `${disposition?.pourcentage ?? 100}%`,
        '--quorix-champ-poids': String(disposition?.pourcentage ?? 100),
        ...proprietesLargeurs(p.largeurMin),
      }}
      data-profil={disposition?.profil}
      data-ligne={disposition?.ligneIndex}
    >
      <div class="quorix-form-libelle">
        <label for={'f-' + champ.cle} title={presentation.tooltip}>
          {presentation.label}
          {champ.obligatoire ? ' *' : ''}
        </label>
        <MarqueAide id={'aide-' + champ.cle} texte={presentation.hint} libelle={presentation.label} />
      </div>
      <Saisie {...p} describedBy={erreur ? `${idHint} ${idErreur}` : idHint} invalide={erreur !== ''} />
      <div id={idHint} class="quorix-form-hint">
        {presentation.hint}
      </div>
      {erreur !== '' && (
        <div id={idErreur} class="quorix-form-erreur" data-testid={idErreur}>
          {erreur}
        </div>
      )}
    </div>
  );
}
