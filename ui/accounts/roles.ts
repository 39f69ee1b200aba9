// The four account roles, their labels and the permission flags the interface derives from them.
import type { Role } from '../records/db';

export interface Permissions {
  peutEcrire: boolean;
  peutSupprimer: boolean;
  peutGererEquipe: boolean;
  peutGererParametres: boolean;
  peutVoirAudit: boolean;
}

interface DefinitionRole {
  libelle: string;
  permissions: Permissions;
}

const ROLES: Record<Role, DefinitionRole> = {
  proprietaire: {
    libelle: 'Propriétaire',
    permissions: { peutEcrire: true, peutSupprimer: true, peutGererEquipe: true, peutGererParametres: true, peutVoirAudit: true },
  },
  gestionnaire: {
    libelle: 'Gestionnaire',
    permissions: { peutEcrire: true, peutSupprimer: true, peutGererEquipe: false, peutGererParametres: false, peutVoirAudit: true },
  },
  operateur: {
    libelle: 'Opérateur',
    permissions: { peutEcrire: true, peutSupprimer: false, peutGererEquipe: false, peutGererParametres: false, peutVoirAudit: false },
  },
  lecteur: {
    libelle: 'Lecteur',
    permissions: { peutEcrire: false, peutSupprimer: false, peutGererEquipe: false, peutGererParametres: false, peutVoirAudit: false },
  },
};

/** Any unknown, empty or missing role falls back to the most restricted one. */
function definition(role: unknown): DefinitionRole {
  return typeof role === 'string' && Object.hasOwn(ROLES, role) ? ROLES[role as Role] : ROLES.lecteur;
}

/** A fresh copy, so a caller can never alter the shared table. */
export function permissionsDuRole(role: unknown): Permissions {
  return { ...definition(role).permissions };
}

export function libelleRole(role: unknown): string {
  return definition(role).libelle;
}
