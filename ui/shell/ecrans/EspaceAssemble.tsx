// The module workspace as the application assembles it: the account's rights from its role, and
// the documents plugged into the workspace's slot.
import { permissionsDuRole } from '../../accounts/roles';
import { useExtensionDocuments } from '../../documents/espace/extension';
import { EspaceModule, type ProprietesEspaceModule } from '../../records/espace';

export interface ProprietesEspaceAssemble extends Omit<ProprietesEspaceModule, 'peutEcrire' | 'peutSupprimer' | 'extension'> {
  /** `proprietaire` when not given; any unknown value may only read. */
  role?: string;
}

export function EspaceAssemble({ role, ...p }: ProprietesEspaceAssemble) {
  const droits = permissionsDuRole(role ?? 'proprietaire');
  return <EspaceModule {...p} peutEcrire={droits.peutEcrire} peutSupprimer={droits.peutSupprimer} extension={useExtensionDocuments} />;
}
