import { describe, expect, it } from 'vitest';
import { decoderCsv, ErreurCsv } from '.';

const utf8 = (texte: string) => [...new TextEncoder().encode(texte)];
const octets = (...parties: (number | number[])[]) => new Uint8Array(parties.flat());

describe('decoderCsv', () => {
  it.each([
    ['plain ASCII', octets(utf8('Client;Prix\nA;1')), 'Client;Prix\nA;1', 'utf-8'],
    ['UTF-8 accents', octets(utf8('Désignation;Qté\nBâche;2')), 'Désignation;Qté\nBâche;2', 'utf-8'],
    ['UTF-8 with its byte order mark', octets(0xef, 0xbb, 0xbf, utf8('Étape')), 'Étape', 'utf-8'],
    // Excel's "Texte Unicode": UTF-16 little endian with its byte order mark, tabs between cells.
    ['UTF-16 little endian', octets(0xff, 0xfe, 0x41, 0x00, 0x09, 0x00, 0xe9, 0x00), 'A\té', 'utf-16le'],
    ['UTF-16 big endian', octets(0xfe, 0xff, 0x00, 0x41, 0x00, 0xe9), 'Aé', 'utf-16be'],
    // What an old Mac wrote: é = 8E, è = 8F, à = 88, ç = 8D, ’ = D5.
    ['Mac Roman accents', octets(utf8('Client;Prix\n'), 0x42, 0x8e, 0x62, 0x8e, 0x20, 0x88, 0x20, 0x8d, 0x8f, 0x3b, 0x31), 'Client;Prix\nBébé à çè;1', 'mac-roman'],
    // What French Excel writes: é = E9, è = E8, à = E0, ç = E7, € = 80, œ = 9C, ’ = 92, no-break space = A0.
    ['Windows-1252 accents', octets(utf8('Client;Prix\n'), 0x42, 0xe9, 0x62, 0xe9, 0x20, 0xe0, 0x20, 0xe7, 0xe8, 0x3b, 0x31), 'Client;Prix\nBébé à çè;1', 'windows-1252'],
    ['Windows-1252 signs outside Latin-1', octets(0x80, 0x20, 0x9c, 0x75, 0x76, 0x72, 0x65, 0x92, 0x73, 0x3b, 0x32, 0xa0, 0x35, 0x30, 0x30), '€ œuvre’s;2\u00a0500', 'windows-1252'],
    ['a UTF-8 sequence cut short', octets(utf8('Caf'), 0xc3), 'CafÃ', 'windows-1252'],
  ])('%s', (_, entree, texte, encodage) => {
    expect(decoderCsv(entree)).toEqual({ texte, encodage, certain: encodage !== 'windows-1252' || texte !== 'CafÃ' });
  });

  it('says when the bytes fit Windows-1252 and Mac Roman alike instead of claiming the accents are kept', () => {
    // "é" then an "Â": French in neither reading.
    expect(decoderCsv(octets(0x61, 0xe9, 0xe5))).toMatchObject({ certain: false });
  });

  it('reads every byte 80–FF as the Windows-1252 code page says', () => {
    const tous = new Uint8Array(Array.from({ length: 128 }, (_, i) => 0x80 + i));
    const texte = decoderCsv(tous).texte;
    expect(texte.length).toBe(128);
    expect([...texte.slice(0, 32)].map((c) => c.codePointAt(0)!.toString(16))).toEqual(
      '20ac 81 201a 192 201e 2026 2020 2021 2c6 2030 160 2039 152 8d 17d 8f 90 2018 2019 201c 201d 2022 2013 2014 2dc 2122 161 203a 153 9d 17e 178'.split(' '),
    );
    expect(texte.slice(32)).toBe(Array.from({ length: 96 }, (_, i) => String.fromCharCode(0xa0 + i)).join(''));
  });

  it.each([
    ['UTF-16 cut in the middle of a character', octets(0xff, 0xfe, 0x41, 0x00, 0xe9)],
    ['binary data with NUL bytes', octets(0x50, 0x4b, 0x03, 0x04, 0x00, 0x00, 0xe9)],
    ['a UTF-8 byte order mark followed by broken UTF-8', octets(0xef, 0xbb, 0xbf, 0x41, 0xe9, 0x42)],
  ])('refuses %s', (_, entree) => {
    expect(() => decoderCsv(entree)).toThrow(ErreurCsv);
  });
});
