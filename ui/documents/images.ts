// The organisation's images as a document may show them: enabled and well formed, else none.
import type { StructureOrganisme } from '../records/structure/structure';
import { imageSure } from './echappement';

export interface ImagesDocument {
  logo?: string;
  signature?: string;
  cachet?: string;
}

export function imagesDocument(s: StructureOrganisme): ImagesDocument {
  return {
    logo: s.afficherLogo ? imageSure(s.logoDataUrl) : undefined,
    signature: s.apposerSignature ? imageSure(s.signatureDataUrl) : undefined,
    cachet: s.apposerCachet ? imageSure(s.cachetDataUrl) : undefined,
  };
}
