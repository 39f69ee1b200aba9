// Small pieces shared by the tables and the record sheet: status badges and sample badges.
import { couleurStatut } from '../champs/statut';
import { texteValeur } from './liste';

export function BadgeStatut({ valeur, petit = false }: { valeur: unknown; petit?: boolean }) {
  const texte = texteValeur(valeur);
  if (texte === '') return null;
  const couleur = couleurStatut(texte) || 'bleu';
  return <span class={`quorix-badge quorix-badge-${couleur}${petit ? ' quorix-badge-petit' : ''}`}>{texte}</span>;
}

export function BadgeExemple({ court = false }: { court?: boolean }) {
  return <span class="quorix-badge quorix-badge-exemple">{court ? 'EX' : 'EXEMPLE'}</span>;
}
