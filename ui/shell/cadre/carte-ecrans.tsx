// The screen map: for each registry id, the component the frame draws. A feature adds its screen
// here, one entry; screens not built yet show the placeholder. Every screen but the dashboard is a
// lazy chunk: a session starts on the dashboard, and the others load when first opened (the
// workspace ahead, once the dashboard is painted).
import type { ComponentType } from 'preact';
import { useEffect } from 'preact/hooks';
import { apresPeinture, ecranDiffere } from '../../base/differe';
import { ecranPermis, entreesJournal } from '../controleur';
import { ecranCourant } from '../etat';
import type { IdEcran } from '../registre';
import { Accueil } from '../ecrans/Accueil';
import { EcranProvisoire } from '../ecrans/EcranProvisoire';

const provisoire = (ecran: IdEcran): ComponentType => () => <EcranProvisoire ecran={ecran} />;

const EcranModule = ecranDiffere(() => import('../ecrans/EcranModule').then((m) => m.EcranModule));
const EcranJournal = ecranDiffere(() => import('../../records/journal').then((m) => m.EcranJournal));
const EcranParametres = ecranDiffere(() => import('../parametres/EcranParametres').then((m) => m.EcranParametres));
const EcranEquipe = ecranDiffere(() => import('../ecrans/EcranEquipe').then((m) => m.EcranEquipeCourant));
const EcranFormation = ecranDiffere(() => import('../ecrans/EcranFormation').then((m) => m.EcranFormationCourant));
const EcranAide = ecranDiffere(() => import('../ecrans/aide/Aide').then((m) => m.EcranAide));
const APropos = ecranDiffere(() => import('../ecrans/APropos').then((m) => m.APropos));

export const CARTE_ECRANS: Readonly<Record<IdEcran, ComponentType>> = {
  accueil: Accueil,
  module: EcranModule,
  journal: () => <EcranJournal entrees={entreesJournal.value} />,
  contrats: provisoire('contrats'),
  parametres: EcranParametres,
  equipe: EcranEquipe,
  formation: EcranFormation,
  aide: EcranAide,
  apropos: APropos,
};

/** The current screen inside the frame. */
export function EcranCourant() {
  // The workspace is where most sessions go next: its code loads once the first screen is painted.
  useEffect(() => apresPeinture(() => void EcranModule.precharger()), []);
  const ecran = ecranCourant.value;
  // The rights are checked again here: a screen opened before the account changed must not show.
  const Ecran = ecranPermis(ecran) ? CARTE_ECRANS[ecran] : Accueil;
  return <Ecran />;
}
