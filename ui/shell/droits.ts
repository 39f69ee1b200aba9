// Which screens a role may open. The team, journal and settings screens need their right, and are
// never offered on a collaborator device whatever the role.
import type { Permissions } from '../accounts/roles';
import type { IdEcran } from './registre';

export function ecranAutorise(ecran: IdEcran, p: Permissions, collaborateur: boolean): boolean {
  switch (ecran) {
    case 'equipe':
      return !collaborateur && p.peutGererEquipe;
    case 'journal':
      return !collaborateur && p.peutVoirAudit;
    case 'parametres':
      return !collaborateur && p.peutGererParametres;
    default:
      return true;
  }
}
