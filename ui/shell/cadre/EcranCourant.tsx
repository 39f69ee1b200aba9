// The current screen inside the frame. Screens whose feature is not built yet show a placeholder.
import { EcranJournal } from '../../records/journal';
import { entreesJournal, ecranPermis, moduleAffiche } from '../controleur';
import { ecranCourant } from '../etat';
import { Accueil } from '../ecrans/Accueil';
import { EcranProvisoire } from '../ecrans/EcranProvisoire';

export function EcranCourant() {
  const ecran = ecranCourant.value;
  // The rights are checked again here: a screen opened before the account changed must not show.
  if (!ecranPermis(ecran)) return <Accueil />;
  switch (ecran) {
    case 'accueil':
      return <Accueil />;
    case 'module':
      return <EcranProvisoire ecran="module" titre={moduleAffiche().nom} />;
    case 'journal':
      return <EcranJournal entrees={entreesJournal.value} />;
    default:
      return <EcranProvisoire ecran={ecran} />;
  }
}
