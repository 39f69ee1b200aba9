// The current screen inside the frame, with the properties each screen expects from the
// controller. Screens whose feature is not built yet show a placeholder.
import { EspaceModule } from '../../records/espace';
import { EcranJournal } from '../../records/journal';
import { compterFiches, entreesJournal, ecranPermis, moduleAffiche } from '../controleur';
import {
  compteCourant,
  dirty,
  ecranCourant,
  modeCollaborateur,
  modeFormation,
  moduleCourant,
  structure,
  tablesExternes,
  vueEspace,
} from '../etat';
import { Accueil } from '../ecrans/Accueil';
import { EcranProvisoire } from '../ecrans/EcranProvisoire';

function EcranModule() {
  const s = structure.value;
  const compte = compteCourant.value;
  return (
    <EspaceModule
      config={moduleAffiche()}
      utilisateur={compte?.identifiant ?? ''}
      // No account means no rights: the workspace reads an unknown role as a reader's.
      role={compte?.role ?? 'lecteur'}
      devise={s.devise}
      structure={s}
      modeFormation={modeFormation.value}
      tablesExternes={modeCollaborateur.value ? tablesExternes.value : undefined}
      onDirtyChange={(d) => (dirty.value = d)}
      onVueChange={(v) => (vueEspace.value = v)}
      onEntrainerFormulaire={(id) => {
        moduleCourant.value = id;
        modeFormation.value = true;
      }}
      onDonneesModifiees={() => void compterFiches()}
    />
  );
}

export function EcranCourant() {
  const ecran = ecranCourant.value;
  // The rights are checked again here: a screen opened before the account changed must not show.
  if (!ecranPermis(ecran)) return <Accueil />;
  switch (ecran) {
    case 'accueil':
      return <Accueil />;
    case 'module':
      return <EcranModule />;
    case 'journal':
      return <EcranJournal entrees={entreesJournal.value} />;
    default:
      return <EcranProvisoire ecran={ecran} />;
  }
}
