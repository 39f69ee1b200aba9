import { afterEach, describe, expect, it, vi } from 'vitest';
import {
  ErreurHachage,
  genererSelHex,
  genererUuid,
  hacherSecret,
  hacherSecretRepli,
  hacherSecretWebCrypto,
} from './index';
import { uuidDepuisOctets } from './aleatoire';
import { depuisHex, enHex } from './hex';
import { sha256Hex, sha256HexSync } from './sha256';

// Reference values from Python's hashlib.pbkdf2_hmac('sha256', secret.encode(), bytes.fromhex(sel), c).
const REFERENCE_600K = {
  secret: '123456',
  sel: '00112233445566778899aabbccddeeff',
  hash: 'b6579bd51794353d1c7e3ddad2e44147ca2e049455c4813a62acc57c100565ec',
};
const VECTEURS: [secret: string, sel: string, iterations: number, hash: string][] = [
  ['', '', 1, 'f7ce0b653d2d72a4108cf5abe912ffdd777616dbbb27a70e8204f3ae2d0f6fad'],
  ['mot de passe é', '00ff', 1000, '5fa571e3f516fdfa6ca091da93a0b432fccc78ffbf18b4f7fe980c3ec9e4a378'],
  ['🙂 Ünïcode', 'ABCDEF0123', 10, '1c3dccd2dcc4e2354971e818377b925240e291e4bbad4d9eaa746415db1a8f5d'],
  ['123456', '00112233445566778899aabbccddeeff', 1, '8ce64f45d2915e847722d0d9d37ad4e0306844ef0475b2eb43021b20a9842325'],
  ['654321', '0f1e2d3c4b5a69788796a5b4c3d2e1f0', 2048, '053086c923b950cd85a163a0af5f65c6283c426ad2500d49d3c9b85aa9996a24'],
];

/** The context of a collaborator's browser over plain http: random bytes, no subtle, no randomUUID. */
function sansContexteSecurise(): void {
  const reel = globalThis.crypto;
  vi.stubGlobal('crypto', { getRandomValues: <T extends ArrayBufferView>(t: T) => reel.getRandomValues(t as never) as T });
}

afterEach(() => {
  vi.unstubAllGlobals();
});

describe('hacherSecret', () => {
  it('gives the reference hash at 600000 iterations through WebCrypto, the library, and the default path', async () => {
    const { secret, sel, hash } = REFERENCE_600K;
    expect(await hacherSecretWebCrypto(secret, sel)).toBe(hash);
    expect(await hacherSecretRepli(secret, sel)).toBe(hash);
    expect(await hacherSecret(secret, sel)).toBe(hash);
  });

  it.each(VECTEURS)('matches hashlib for %j with salt %j and %i iterations on both paths', async (secret, sel, c, hash) => {
    expect(await hacherSecret(secret, sel, c)).toBe(hash);
    expect(await hacherSecretRepli(secret, sel, c)).toBe(hash);
  });

  it('falls back to the library where the context has no WebCrypto', async () => {
    sansContexteSecurise();
    expect(globalThis.crypto.subtle).toBeUndefined();
    const [secret, sel, c, hash] = VECTEURS[4]!;
    expect(await hacherSecret(secret, sel, c)).toBe(hash);
    await expect(hacherSecretWebCrypto(secret, sel, c)).rejects.toBeInstanceOf(ErreurHachage);
  });

  it.each([
    ['odd number of digits', 'abc', 1],
    ['not hexadecimal', 'zz11', 1],
    ['spaces', '00 11', 1],
    ['prefix', '0x0011', 1],
    ['zero iterations', '0011', 0],
    ['fractional iterations', '0011', 1.5],
    ['NaN iterations', '0011', Number.NaN],
  ])('refuses %s instead of hashing with a wrong salt or count', async (_cas, sel, c) => {
    await expect(hacherSecret('123456', sel, c)).rejects.toBeInstanceOf(ErreurHachage);
    await expect(hacherSecretRepli('123456', sel, c)).rejects.toBeInstanceOf(ErreurHachage);
  });

  it('gives different hashes for the same PIN under different salts', async () => {
    const a = await hacherSecret('123456', genererSelHex(), 1000);
    const b = await hacherSecret('123456', genererSelHex(), 1000);
    expect(a).toMatch(/^[0-9a-f]{64}$/);
    expect(a).not.toBe(b);
  });
});

describe('genererSelHex and genererUuid', () => {
  it.each([
    [undefined, 32],
    [16, 32],
    [8, 16],
    [0, 0],
    [70000, 140000],
    [-1, 32],
    [2.5, 32],
  ])('genererSelHex(%s) gives %i lower-case hex characters', (n, longueur) => {
    const sel = n === undefined ? genererSelHex() : genererSelHex(n);
    expect(sel).toMatch(new RegExp(`^[0-9a-f]{${longueur}}$`));
  });

  it('draws fresh salts', () => {
    expect(genererSelHex()).not.toBe(genererSelHex());
  });

  const UUID_V4 = /^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/;

  it('makes version-4 UUIDs with and without crypto.randomUUID', () => {
    const avec = genererUuid();
    sansContexteSecurise();
    const sans = [genererUuid(), genererUuid()];
    for (const u of [avec, ...sans]) expect(u).toMatch(UUID_V4);
    expect(sans[0]).not.toBe(sans[1]);
  });

  it.each([
    [0x00, '00000000-0000-4000-8000-000000000000'],
    [0xff, 'ffffffff-ffff-4fff-bfff-ffffffffffff'],
  ])('sets the version and variant bits whatever the random bytes (%i)', (octet, uuid) => {
    expect(uuidDepuisOctets(new Uint8Array(16).fill(octet))).toBe(uuid);
  });
});

describe('hex and SHA-256 text digests', () => {
  it.each([
    ['', ''],
    ['00ff10', '00ff10'],
    ['ABcd', 'abcd'],
  ])('reads %j and writes it back as %j', (entree, sortie) => {
    expect(enHex(depuisHex(entree)!)).toBe(sortie);
  });

  it.each(['a', '0g', 'é1', '00 '])('refuses %j', (entree) => {
    expect(depuisHex(entree)).toBeNull();
  });

  // From Python's hashlib.sha256(text.encode()).
  const DIGESTS: [string, string][] = [
    ['', 'e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855'],
    ['abc', 'ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad'],
    ["Journal d'audit chaîné", 'e00d1caac474ee6dfff254aaab08fd7c13bc50f2def0c074054d1677bbf041d2'],
    ['🙂', 'd06f1525f791397809f9bc98682b5c13318eca4c3123433467fd4dffda44fd14'],
  ];

  it.each(DIGESTS)('digests %j the same way through WebCrypto, the library, and without a secure context', async (texte, digest) => {
    expect(await sha256Hex(texte)).toBe(digest);
    expect(sha256HexSync(texte)).toBe(digest);
    sansContexteSecurise();
    expect(await sha256Hex(texte)).toBe(digest);
  });
});
