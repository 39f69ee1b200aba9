// The program's identity and fixed external addresses, from the build-time configuration.
import { appConfig } from '../../config/app-config';

export const NOM_PRODUIT = appConfig.productName;
export const VERSION_PRODUIT = appConfig.version;
/** The application's identifier ("com.quorix.reclamia"): the database's name and the LAN server's state folder derive from it. */
export const IDENTIFIANT_APPLICATION = appConfig.identifier;
/** https prefix of WhatsApp's click-to-chat links (the host's allow-list admits it). */
export const PREFIXE_WHATSAPP = appConfig.links.whatsappPrefix;
/** The publisher's WhatsApp support number, digits only. */
export const NUMERO_SUPPORT_WHATSAPP = appConfig.links.supportWhatsapp;
