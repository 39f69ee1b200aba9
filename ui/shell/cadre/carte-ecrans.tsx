// The screen map: for each registry id, the component the frame draws. A feature adds its screen
// here, one entry; screens not built yet show the placeholder.
import type { ComponentType } from 'preact';
import { EcranEquipeCourant } from '../ecrans/EcranEquipe';
import { EcranJournal } from '../../records/journal';
import { ecranPermis, entreesJournal } from '../controleur';
import { ecranCourant } from '../etat';
import type { IdEcran } from '../registre';
import { Accueil } from '../ecrans/Accueil';
import { EcranModule } from '../ecrans/EcranModule';
import { EcranProvisoire } from '../ecrans/EcranProvisoire';
import { EcranAide } from '../ecrans/aide/Aide';
import { APropos } from '../ecrans/APropos';
import { EcranParametres } from '../parametres/EcranParametres';
import { EcranFormationCourant } from '../ecrans/EcranFormation';

const provisoire = (ecran: IdEcran): ComponentType => () => <EcranProvisoire ecran={ecran} />;

export const CARTE_ECRANS: Readonly<Record<IdEcran, ComponentType>> = {
  accueil: Accueil,
  module: EcranModule,
  journal: () => <EcranJournal entrees={entreesJournal.value} />,
  contrats: provisoire('contrats'),
  parametres: EcranParametres,
  equipe: EcranEquipeCourant,
  formation: EcranFormationCourant,
  aide: EcranAide,
  apropos: APropos,
};

/** The current screen inside the frame. */
export function EcranCourant() {
  const ecran = ecranCourant.value;
  // The rights are checked again here: a screen opened before the account changed must not show.
  const Ecran = ecranPermis(ecran) ? CARTE_ECRANS[ecran] : Accueil;
  return <Ecran />;
}
