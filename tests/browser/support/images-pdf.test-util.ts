// Helpers of the settings and training browser tests: images made by the page's own canvas, a
// saved PDF read back with poppler and checked with qpdf.
import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import type { Page } from 'playwright-core';

/** An image of the given type drawn by Chromium's canvas, as bytes. */
export async function imageCanvas(page: Page, type: 'image/png' | 'image/webp' | 'image/jpeg', largeur = 300, hauteur = 120): Promise<Buffer> {
  const base64 = await page.evaluate(
    ([t, l, h]) => {
      const c = document.createElement('canvas');
      c.width = l as number;
      c.height = h as number;
      const ctx = c.getContext('2d')!;
      ctx.fillStyle = '#1d3f91';
      ctx.fillRect(0, 0, l as number, h as number);
      ctx.fillStyle = '#e8a808';
      ctx.beginPath();
      ctx.arc((l as number) / 2, (h as number) / 2, (h as number) / 3, 0, Math.PI * 2);
      ctx.fill();
      return c.toDataURL(t as string, 0.9).split(',')[1]!;
    },
    [type, largeur, hauteur] as const,
  );
  return Buffer.from(base64, 'base64');
}

export interface PdfLu {
  texte: string;
  images: string;
  controle: string;
  info: string;
}

/** A saved PDF read back with poppler (text, images, info) and checked by qpdf. */
export function lirePdf(octets: Buffer): PdfLu {
  if (octets.subarray(0, 5).toString() !== '%PDF-') throw new Error('Pas un PDF.');
  const dossier = mkdtempSync(join(tmpdir(), 'quorix-pdf-'));
  try {
    const chemin = join(dossier, 'document.pdf');
    writeFileSync(chemin, octets);
    const lancer = (programme: string, args: string[]) => execFileSync(programme, args, { encoding: 'utf8' });
    return {
      texte: lancer('pdftotext', ['-layout', chemin, '-']),
      images: lancer('pdfimages', ['-list', chemin]),
      controle: lancer('qpdf', ['--check', chemin]),
      info: lancer('pdfinfo', [chemin]),
    };
  } finally {
    rmSync(dossier, { recursive: true, force: true });
  }
}

/** Rows of `pdfimages -list` after its two header lines, split into columns. */
export const lignesImages = (liste: string): string[][] =>
  liste
    .trim()
    .split('\n')
    .slice(2)
    .map((l) => l.trim().split(/\s+/));
