// The module workspace as the shell shows it: the current module with the account's role, the
// organisation, the training mode, the channel's requests and the "data changed" revision; the
// workspace reports its view and unsaved changes back.
import { demanderCycle } from '../../lan/maitre/cycle';
import { EspaceAssemble } from './EspaceAssemble';
import { demandeEspace } from '../canal-espace';
import { ecritureCollaborateur } from '../collaborateur';
import { compterFiches, moduleAffiche } from '../controleur';
import { compteCourant, modeCollaborateur } from '../../accounts/etat-session';
import { tablesExternes } from '../../lan/collaborateur/etat';
import { revisionDonnees } from '../../records/db';
import { vueEspace } from '../../records/espace/vue';
import { structure } from '../../records/structure/etat';
import { dirty, modeFormation, moduleCourant } from '../etat';

export function EcranModule() {
  const s = structure.value;
  const compte = compteCourant.value;
  return (
    <EspaceAssemble
      config={moduleAffiche()}
      utilisateur={compte?.identifiant ?? ''}
      // No account means no rights: the workspace reads an unknown role as a reader's.
      role={compte?.role ?? 'lecteur'}
      devise={s.devise}
      structure={s}
      modeFormation={modeFormation.value}
      // One mode flag decides both: on a collaborator device the main device's data is read and
      // every write goes to it (the handler refuses when no LAN client can send).
      tablesExternes={modeCollaborateur.value ? tablesExternes.value : undefined}
      onMutationExterne={modeCollaborateur.value ? ecritureCollaborateur() : undefined}
      demande={demandeEspace.value}
      revisionDonnees={revisionDonnees.value}
      onDirtyChange={(d) => (dirty.value = d)}
      onVueChange={(v) => (vueEspace.value = v)}
      onEntrainerFormulaire={(id) => {
        moduleCourant.value = id;
        modeFormation.value = true;
      }}
      onDonneesModifiees={() => {
        void compterFiches();
        // With sharing on, collaborators see a local change at the next publish, which comes now.
        void demanderCycle();
      }}
    />
  );
}
