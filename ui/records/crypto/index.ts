// Credential and random helpers shared by every security feature.
export { hacherSecret, hacherSecretWebCrypto, hacherSecretRepli, ErreurHachage, ITERATIONS_PBKDF2 } from './pbkdf2';
export { genererSelHex, genererUuid, octetsAleatoires } from './aleatoire';
export { enHex, depuisHex } from './hex';
export { sha256Hex, sha256HexSync } from './sha256';
