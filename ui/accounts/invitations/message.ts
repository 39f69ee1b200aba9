// The ready-made invitation text, sent through WhatsApp or copied (asterisks are WhatsApp bold).
import { expirationMs } from './regles';
import type { Invitation } from './types';

const deuxChiffres = (n: number) => String(n).padStart(2, '0');

/** Hours and minutes of an instant in local time, "HH:MM". */
export function heureMinutes(instantMs: number): string {
  const d = new Date(instantMs);
  return `${deuxChiffres(d.getHours())}:${deuxChiffres(d.getMinutes())}`;
}

/** `messageInvitation`: the invitation text, lines joined by a line feed. */
export function messageInvitation(nomApplication: string, inv: Invitation, nomReseau: string, nomInvitant: string): string {
  const reseau = nomReseau.trim() === '' ? 'le réseau Wi-Fi de l\'équipe' : nomReseau;
  return [
    "*QUORIX | Invitation à rejoindre l'équipe*",
    '',
    `Bonjour *${inv.nom_complet}*,`,
    '',
    `Votre accès collaborateur à *${nomApplication}* est prêt.`,
    '',
    "*1. Rejoignez le Wi-Fi de l'équipe*",
    `Connectez votre appareil à ${reseau}. L'appareil maître doit être allumé et le partage local actif.`,
    '',
    '*2. Ouvrez votre invitation*',
    inv.lien_local,
    `Code d'invitation : *${inv.code}*`,
    `Valable jusqu'à *${heureMinutes(expirationMs(inv))}*, soit 15 minutes après sa génération.`,
    '',
    '*3. Connectez-vous à votre compte*',
    `Sur « Rejoindre l'équipe », saisissez le code d'invitation. Sur « Connexion collaborateur », utilisez votre identifiant *${inv.identifiant}*, votre mot de passe et votre PIN personnel à six chiffres.`,
    '',
    `Si votre invitation a expiré, demandez-en une nouvelle à ${nomInvitant}.`,
  ].join('\n');
}
