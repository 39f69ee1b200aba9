// The issuer of certificates and diplomas, who is also the product's publisher shown on the about
// screen: fixed constants and the three images made for this product (sources under
// tools/icons/editeur, rendered by tools/icons/render-editeur.mjs).
import { appConfig } from '../../../config/app-config';
import urlLogo from './medias/emetteur-logo.png?url';
import urlSignature from './medias/emetteur-signature.png?url';
import urlCachet from './medias/emetteur-cachet.png?url';

export const EMETTEUR_NOM = 'QUORIX';
export const EMETTEUR_SLOGAN = 'Logiciels de gestion hors ligne pour les PME d’Afrique centrale';
/** Digits only, as links need them; `numeroAffiche` gives the printed form. */
export const EMETTEUR_NUMERO = appConfig.links.supportWhatsapp;
export const EMETTEUR_SIGNATAIRE_TITRE = 'Directeur de la formation';
export const EMETTEUR_SIGNATAIRE_NOM = 'Serge-Alain Mabiala';
export const EMETTEUR_VILLE = 'Brazzaville';
/** The publisher's web portal, shown as plain text on the about screen. */
export const EMETTEUR_PORTAIL = appConfig.links.publisherPrefixes[0] ?? '';

/** Addresses of the three images for screens (the PDF embeds the same files inline). */
export const VISUELS_EMETTEUR = { logo: urlLogo, signature: urlSignature, cachet: urlCachet } as const;

/** "242065550100" → "+242 06 555 01 00": country code, then groups of 2, 3, 2, 2 digits. */
export function numeroAffiche(chiffres: string = EMETTEUR_NUMERO): string {
  const n = chiffres.replace(/\D/g, '');
  const m = /^(\d{3})(\d{2})(\d{3})(\d{2})(\d{2})$/.exec(n);
  return m ? `+${m.slice(1).join(' ')}` : n ? `+${n}` : '';
}
