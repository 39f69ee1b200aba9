// The issuer's three images inlined as data URLs; imported lazily with the PDF builder only.
import logo from './medias/emetteur-logo.png?inline';
import signature from './medias/emetteur-signature.png?inline';
import cachet from './medias/emetteur-cachet.png?inline';
import type { ImagesEmetteur } from './definition-titre';

export const IMAGES_EMETTEUR: ImagesEmetteur = { logo, signature, cachet };
