// The training screen as the frame shows it: the catalogue, the signed-in learner, and practice
// opening a module's workspace in training mode.
import { compteCourant } from '../../accounts/etat-session';
import { EcranFormation } from '../../documents/formation/EcranFormation';
import { CATALOGUE } from '../../records/catalogue';
import { ouvrirModule } from '../controleur';

export function EcranFormationCourant() {
  return (
    <EcranFormation
      modules={CATALOGUE}
      apprenant={compteCourant.value?.nom_complet ?? ''}
      onDemarrerPratique={(id) => ouvrirModule(id, { formation: true })}
    />
  );
}
