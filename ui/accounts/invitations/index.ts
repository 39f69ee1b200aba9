// Team invitations: six-digit codes valid 15 minutes, their stored list and their message.
export * from './types';
export * from './regles';
export { messageInvitation, heureMinutes } from './message';
export {
  lireInvitations,
  lireInvitationsDans,
  ecritureInvitations,
  invitationsConnues,
  retenirInvitations,
} from './stockage';
