// Runs PBKDF2 off the page's thread where WebCrypto is missing, so spinners and input stay live.
import { pbkdf2 } from '@noble/hashes/pbkdf2.js';
import { sha256 } from '@noble/hashes/sha2.js';
import { enHex } from './hex';
import { OCTETS_EMPREINTE, type DemandePbkdf2, type ReponsePbkdf2 } from './pbkdf2-commun';

self.onmessage = (evenement: MessageEvent<DemandePbkdf2>) => {
  const { secret, sel, iterations } = evenement.data;
  let reponse: ReponsePbkdf2;
  try {
    reponse = { ok: true, hex: enHex(pbkdf2(sha256, secret, sel, { c: iterations, dkLen: OCTETS_EMPREINTE })) };
  } catch (e) {
    reponse = { ok: false, message: e instanceof Error ? e.message : String(e) };
  }
  self.postMessage(reponse);
};
