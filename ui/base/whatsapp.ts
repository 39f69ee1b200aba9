// Opening a WhatsApp conversation with a prepared text.
import { hotePresent, invoquerHote } from './hote';
import { NUMERO_SUPPORT_WHATSAPP, PREFIXE_WHATSAPP } from './produit';

export interface ResultatWhatsApp {
  ok: true;
  adresse: string;
  message: string;
}

export function adresseWhatsApp(texte: string, numero?: string | null): string {
  const chiffres = (numero ?? '').replace(/\D/g, '') || NUMERO_SUPPORT_WHATSAPP;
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
