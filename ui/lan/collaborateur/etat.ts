// The collaborator side of the LAN: what the detection found at boot and the session the LAN client
// keeps with the main device (token, connection, its tables, the changes waiting to be sent).
import { signal } from '@preact/signals';
import type { Changement } from '../../records/formulaire/changement';

/** What the collaborator-mode detection found (the LAN client fills the informative keys). */
export interface DetectionCollaborateur {
  estSecondaire: boolean;
  inviteParam: string;
  app_nom?: string;
  app_version?: string;
  structure_nom?: string;
  revision?: number;
}

const detectionInitiale = (): DetectionCollaborateur => ({ estSecondaire: false, inviteParam: '' });

export const detection = signal<DetectionCollaborateur>(detectionInitiale());
export const jetonCollaborateur = signal('');
export const connexionWifi = signal(true);
export const tablesExternes = signal<Record<string, unknown[]>>({});
/** The signed-in collaborator's changes waiting for the main device. */
export const fileHorsLigne = signal<readonly Changement[]>([]);
/** Changes queued on this browser by other collaborator accounts. */
export const autresOperationsEnAttente = signal(0);
/** The connection banner's notice (queued changes the main device refused). */
export const avisWifi = signal('');
/** The join screen's message (why the session ended). */
export const messageRejoindre = signal('');

export function reinitialiserCollaborateur(): void {
  detection.value = detectionInitiale();
  jetonCollaborateur.value = '';
  connexionWifi.value = true;
  tablesExternes.value = {};
  fileHorsLigne.value = [];
  autresOperationsEnAttente.value = 0;
  avisWifi.value = '';
  messageRejoindre.value = '';
}
