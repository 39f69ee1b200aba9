// The record form view: heading, training switch, every field laid out by the field model, and
// the buttons. State lives in the workspace; this view renders it and reports changes.
import { useMemo, useRef, useState } from 'preact/hooks';
import { useFocusTitre } from '../../base/focus-couche';
import { evaluerChampsCalcules } from '../catalogue/calculs';
import type { DefinitionModule } from '../catalogue/types';
import { appariementTelephone, dispositionFormulaire } from '../champs/disposition';
import { largeursMinimalesChamp } from '../champs/largeur-minimale';
import { presentationChamp } from '../champs/presentation';
import type { TaxeCampagne } from '../catalogue/campagnes';
import type { ValeursFiche } from '../catalogue/types';
import { ChampFormulaire } from './ChampFormulaire';
import { EditeurLignes } from './EditeurLignes';
import type { EtatFormulaire } from './etat';
import { CLE_ERREUR_LIGNES, lignesSaisies } from './lignes';

/** Fields that follow a record's detailed lines instead of being typed. */
const SUIVENT_LES_LIGNES: ReadonlySet<string> = new Set(['quantite', 'prix_unitaire']);

export interface ProprietesVueFormulaire {
  module: DefinitionModule;
  etat: EtatFormulaire;
  devise?: string;
  modeFormation: boolean;
  /** Names to suggest per text field key, while it is typed. */
  suggestions?: Readonly<Record<string, readonly string[]>>;
  /** Shown as "S'entraîner sur ce formulaire" while creating outside training mode. */
  onEntrainer?: () => void;
  onChanger(cle: string, valeur: unknown): void;
  /** Several values at once (a record's lines and the fields that follow them). */
  onChangerValeurs?(valeurs: ValeursFiche): void;
  /** The tax the agency bills, offered to a record that bills lines. */
  taxeAgence?: TaxeCampagne | null;
  onEnregistrer(): void;
  onAnnuler(): void;
}

export function VueFormulaire(p: ProprietesVueFormulaire) {
  const { module, etat } = p;
  const creation = etat.idEdite === null;
  const calculees = useMemo(() => evaluerChampsCalcules(module, etat.valeurs), [module, etat.valeurs]);
  const disposition = useMemo(() => dispositionFormulaire(module.champs), [module]);
  const telephone = useMemo(() => appariementTelephone(module.champs, p.devise), [module, p.devise]);
  const presentations = useMemo(
    () => Object.fromEntries(module.champs.map((c) => [c.cle, presentationChamp(c, p.devise)])),
    [module, p.devise],
  );
  const largeursMin = useMemo(
    () => Object.fromEntries(module.champs.map((c) => [c.cle, largeursMinimalesChamp(c, p.devise)])),
    [module, p.devise],
  );
  const titre = useRef<HTMLHeadingElement>(null);
  useFocusTitre(titre);
  const [focus, setFocus] = useState<string | null>(null);
  const [saisieBrute, setSaisieBrute] = useState('');
  const parLignes = module.lignesFacturees === true && lignesSaisies(etat.valeurs) !== null;

  return (
    <form
      class="quorix-formulaire"
      noValidate
      onSubmit={(e) => {
        e.preventDefault();
        p.onEnregistrer();
      }}
    >
      <div class="quorix-formulaire-entete">
        <h2 ref={titre} tabIndex={-1} class="quorix-titre-vue">{(creation ? 'Enregistrer — ' : 'Modifier — ') + module.objetCentral}</h2>
        {creation && !p.modeFormation && p.onEntrainer && (
          <button type="button" class="quorix-bouton" onClick={p.onEntrainer}>
            S'entraîner sur ce formulaire
          </button>
        )}
      </div>
      <div class="quorix-form-grille">
        {module.champs.map((champ) => (
          <ChampFormulaire
            key={champ.cle}
            champ={champ}
            presentation={presentations[champ.cle]!}
            valeur={calculees[champ.cle]}
            erreur={etat.erreurs[champ.cle]}
            disposition={disposition[champ.cle]}
            largeurMin={largeursMin[champ.cle]!}
            largeurTelephone={telephone[champ.cle]}
            devise={p.devise}
            focus={focus === champ.cle}
            saisieBrute={focus === champ.cle ? saisieBrute : ''}
            suggestions={p.suggestions?.[champ.cle]}
            lectureSeule={parLignes && SUIVENT_LES_LIGNES.has(champ.cle)}
            onFocus={(cle) => {
              setFocus(cle);
              setSaisieBrute('');
            }}
            onChange={(cle, valeur, saisie) => {
              if (saisie !== undefined) setSaisieBrute(saisie);
              p.onChanger(cle, valeur);
            }}
          />
        ))}
      </div>
      {module.lignesFacturees === true && p.onChangerValeurs && (
        <EditeurLignes valeurs={etat.valeurs} devise={p.devise} taxeAgence={p.taxeAgence ?? null} erreur={etat.erreurs[CLE_ERREUR_LIGNES]} onChanger={p.onChangerValeurs} />
      )}
      <div class="quorix-formulaire-actions">
        <button type="button" class="quorix-bouton" onClick={p.onAnnuler}>
          Annuler
        </button>
        <button type="submit" class="quorix-bouton quorix-bouton-principal" data-testid="bouton-enregistrer">
          {creation ? 'Enregistrer' : 'Mettre à jour'}
        </button>
      </div>
    </form>
  );
}
