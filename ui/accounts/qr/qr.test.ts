import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { afterAll, describe, expect, it } from 'vitest';
import { codewordsCorrection, polynomeGenerateur } from './reed-solomon';
import { MOT_FORMAT_L_MASQUE0, motFormat, motVersion, qrCodeSvg, symboleQr, texteTropLongPourQr } from '.';

const lien = (longueur: number) => {
  const debut = 'http://192.168.1.20:47820/rejoindre-equipe?invite=';
  return (debut + '0123456789'.repeat(30)).slice(0, longueur);
};

describe('BCH words and Reed-Solomon', () => {
  it('gives the standard format and version words', () => {
    expect(MOT_FORMAT_L_MASQUE0).toBe(30660);
    // Level M (00) with mask 0: the first row of the standard's format table.
    expect(motFormat(0b00, 0)).toBe(0x5412);
    expect(motVersion(7)).toBe(0x07c94);
    expect(motVersion(8)).toBe(0x085bc);
  });

  it('computes the error correction codewords of the standard example "HELLO WORLD" 1-M', () => {
    const donnees = [32, 91, 11, 120, 209, 114, 220, 77, 67, 64, 236, 17, 236, 17, 236, 17];
    expect(codewordsCorrection(donnees, polynomeGenerateur(10))).toEqual([196, 35, 39, 119, 235, 215, 231, 226, 93, 23]);
  });
});

describe('version choice', () => {
  it.each([
    [1, 1],
    [17, 1],
    [18, 2],
    [32, 2],
    [33, 3],
    [53, 3],
    [60, 4],
    [78, 4],
    [79, 5],
    [106, 5],
    [107, 6],
    [134, 6],
    [135, 7],
    [154, 7],
    [155, 8],
    [192, 8],
  ])('%i bytes → version %i', (octets, version) => {
    const s = symboleQr(lien(octets));
    expect(s.version).toBe(version);
    expect(s.modules.length).toBe(17 + 4 * version);
    expect(s.octets).toBe(octets);
  });

  it('cuts a text longer than version 8 holds to its first 192 bytes', () => {
    expect(texteTropLongPourQr(lien(192))).toBe(false);
    expect(texteTropLongPourQr(lien(193))).toBe(true);
    const s = symboleQr(lien(250));
    expect([s.version, s.octets]).toEqual([8, 192]);
  });
});

describe('SVG data URL', () => {
  it('has the requested size, the quiet zone in the view box, a white background and one dark path', () => {
    const url = qrCodeSvg(lien(60), 200);
    expect(url.startsWith('data:image/svg+xml;charset=utf-8,')).toBe(true);
    const svg = decodeURIComponent(url.slice('data:image/svg+xml;charset=utf-8,'.length));
    expect(svg).toContain('width="200" height="200" viewBox="0 0 41 41"');
    expect(svg).toContain('<rect width="41" height="41" fill="#FFFFFF"/>');
    expect(svg.match(/<path /g)).toHaveLength(1);
    expect(svg).toContain('fill="#111318"');
    // The top-left finder's corner sits just inside the quiet zone.
    expect(svg).toContain('M4 4h1v1h-1z');
    expect(svg).not.toContain('M3 ');
  });

  it('uses 220 px by default', () => {
    expect(decodeURIComponent(qrCodeSvg('x'))).toContain('width="220" height="220"');
  });
});

// Real decodability: render each symbol to PNG and read it back with zbarimg.
describe('decoding with zbarimg', () => {
  const dossier = mkdtempSync(join(tmpdir(), 'quorix-qr-'));
  afterAll(() => rmSync(dossier, { recursive: true, force: true }));

  const decoder = (texte: string, nom: string): string => {
    const url = qrCodeSvg(texte, 200);
    const svg = join(dossier, `${nom}.svg`);
    const png = join(dossier, `${nom}.png`);
    writeFileSync(svg, decodeURIComponent(url.slice(url.indexOf(',') + 1)));
    execFileSync('rsvg-convert', ['-w', '400', '-h', '400', '-o', png, svg], { stdio: 'ignore' });
    return execFileSync('zbarimg', ['--raw', '-q', png], { encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore'] }).replace(/\n$/, '');
  };

  it.each([10, 30, 50, 60, 100, 120, 150, 190])('a link of %i characters decodes to itself', (longueur) => {
    const texte = lien(longueur);
    expect(decoder(texte, `l${longueur}`)).toBe(texte);
  });

  it('decodes a text cut at 192 bytes to its first 192 bytes', () => {
    expect(decoder(lien(230), 'coupe')).toBe(lien(192));
  });
});
