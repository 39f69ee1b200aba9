// Opening a WhatsApp conversation with a prepared text.
import { hotePresent, invoquerHote } from './hote';
import { PREFIXE_WHATSAPP } from './produit';

export interface ResultatWhatsApp {
  ok: true;
  adresse: string;
  message: string;
}

/**
 * The click-to-chat address of a text for a number (its digits only). Without a number the link
 * names no recipient and WhatsApp lets the user pick the contact: an agency's messages never go to
 * a number the agency did not choose (the publisher's support number is for the help screen only).
 */
export function adresseWhatsApp(texte: string, numero?: string | null): string {
  const chiffres = (numero ?? '').replace(/\D/g, '');
  return `${PREFIXE_WHATSAPP}${chiffres}?text=${encodeURIComponent(texte)}`;
}

export async function ouvrirWhatsApp(texte: string, numero?: string | null): Promise<ResultatWhatsApp> {
  const adresse = adresseWhatsApp(texte, numero);
  const parHote = hotePresent() && (await invoquerHote('ouvrir_url_externe', { url: adresse })).ok;
  if (!parHote) window.open(adresse, '_blank', 'noopener,noreferrer');
  return {
    ok: true,
    adresse,
    message: "WhatsApp s'est ouvert avec votre message : appuyez sur Envoyer dans WhatsApp.",
  };
}
