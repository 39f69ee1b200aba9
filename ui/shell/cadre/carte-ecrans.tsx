// The screen map: for each registry id, the component the frame draws. A feature adds its screen
// here, one entry; screens not built yet show the placeholder.
import type { ComponentType } from 'preact';
import { EcranEquipe } from '../../accounts/equipe/EcranEquipe';
import { EcranJournal } from '../../records/journal';
import { ecranPermis, entreesJournal } from '../controleur';
import { ecranCourant } from '../etat';
import type { IdEcran } from '../registre';
import { Accueil } from '../ecrans/Accueil';
import { EcranModule } from '../ecrans/EcranModule';
import { EcranProvisoire } from '../ecrans/EcranProvisoire';

const provisoire = (ecran: IdEcran): ComponentType => () => <EcranProvisoire ecran={ecran} />;

export const CARTE_ECRANS: Readonly<Record<IdEcran, ComponentType>> = {
  accueil: Accueil,
  module: EcranModule,
  journal: () => <EcranJournal entrees={entreesJournal.value} />,
  contrats: provisoire('contrats'),
  parametres: provisoire('parametres'),
  equipe: EcranEquipe,
  formation: provisoire('formation'),
  aide: provisoire('aide'),
  apropos: provisoire('apropos'),
};

/** The current screen inside the frame. */
export function EcranCourant() {
  const ecran = ecranCourant.value;
  // The rights are checked again here: a screen opened before the account changed must not show.
  const Ecran = ecranPermis(ecran) ? CARTE_ECRANS[ecran] : Accueil;
  return <Ecran />;
}
