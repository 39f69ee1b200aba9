// Real PDFs, rendered by the builder in Node and checked by outside tools (qpdf, poppler).
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { describe, expect, it } from 'vitest';
import { module1 } from '../../records/catalogue';
import { structureParDefaut } from '../../records/structure/structure';
import { construireDocument } from '../construction';
import type { DefinitionDocument } from '../types';
import { genererPdfBase64 } from './moteur';

const dossier = mkdtempSync(join(tmpdir(), 'quorix-pdf-'));
const outil = (commande: string, ...args: string[]) => execFileSync(commande, args, { encoding: 'utf8' });
const LOGO = 'data:image/png;base64,' + readFileSync(join(__dirname, '../../public/medias/logos/logo-reclamia-512.png')).toString('base64');

async function ecrire(nom: string, def: DefinitionDocument): Promise<string> {
  const chemin = join(dossier, nom);
  writeFileSync(chemin, Buffer.from(await genererPdfBase64(def), 'base64'));
  return chemin;
}

const maintenant = new Date(2026, 11, 14, 10, 0, 0);
const fiches = [
  { id: 'a1b2c3d4-0001', numero_dossier: 'DOS-0001', date_commande: '01/12/2026', nom_client: 'Supermarché Étoile Plus', type_prestation: 'Conception graphique & Identité', quantite: 2, prix_unitaire: 625000, montant_total: 1250000, reste_a_payer: 250000 },
  { id: 'a1b2c3d4-0002', numero_dossier: 'DOS-0002', date_commande: '05/12/2026', nom_client: 'Pâtisserie Côté Sud', type_prestation: 'Gestion page Facebook / TikTok', quantite: 1, prix_unitaire: 350000, montant_total: 350000, reste_a_payer: 0 },
];

function pageSize(info: string): string {
  return /Page size:\s+([\d.]+ x [\d.]+) pts/.exec(info)?.[1] ?? '';
}

// Rendering takes seconds on the shared machine: generous time, never a timing assertion.
describe('PDF documents checked by qpdf and poppler', { timeout: 120_000 }, () => {
  it('two-record landscape statement: valid, A4 landscape, Roboto embedded, totals with currency', async () => {
    const def = construireDocument(module1, fiches, 'Campagnes — Sélection', 'landscape', 'liste', { structure: structureParDefaut(), maintenant });
    const f = await ecrire('etat.pdf', def);
    expect(outil('qpdf', '--check', f)).toContain('No syntax or stream encoding errors');
    const info = outil('pdfinfo', f);
    expect(pageSize(info)).toBe('841.89 x 595.28');
    expect(info).toMatch(/Pages:\s+1\n/);
    const polices = outil('pdffonts', f);
    expect(polices).toMatch(/Roboto-Regular\S*\s+CID TrueType\s+Identity-H\s+yes/);
    expect(polices).toMatch(/Roboto-Medium\S*\s+CID TrueType\s+Identity-H\s+yes/);
    const texte = outil('pdftotext', '-layout', f, '-').replace(/\u00a0/g, ' ');
    expect(texte).toContain('CAMPAGNES — SÉLECTION');
    expect(texte).toContain('TOTAL (2)');
    expect(texte).toContain('1 600 000 FCFA');
    expect(texte).toContain('250 000 FCFA');
    expect(texte).toContain('Supermarché Étoile');
    expect(texte).toContain('Pâtisserie Côté Sud');
    expect(texte).toContain('A4 Paysage · Page 1 sur 1');
    expect(texte).toContain('Signature et cachet');
  });

  it('portrait record sheet and blank form: A4 portrait, 12 numbered rows, no signature on the form', async () => {
    const fiche = construireDocument(module1, [fiches[0]!], 'Campagne / Devis', 'portrait', 'fiche', { structure: structureParDefaut(), maintenant });
    const f1 = await ecrire('fiche.pdf', fiche);
    expect(outil('qpdf', '--check', f1)).toContain('No syntax or stream encoding errors');
    expect(pageSize(outil('pdfinfo', f1))).toBe('595.28 x 841.89');
    const t1 = outil('pdftotext', '-layout', f1, '-').replace(/\u00a0/g, ' ');
    expect(t1).toContain('CAMPAGNE / DEVIS');
    expect(t1).toContain('Réf. : DOS-0001');
    expect(t1).toContain('Date : 14/12/2026');
    expect(t1).toContain('1 250 000 FCFA');
    expect(t1).toContain('Fait à Brazzaville, le 14/12/2026');

    const vierge = construireDocument(module1, [], '', 'portrait', 'vierge', { structure: structureParDefaut(), maintenant });
    const f2 = await ecrire('vierge.pdf', vierge);
    expect(outil('qpdf', '--check', f2)).toContain('No syntax or stream encoding errors');
    expect(pageSize(outil('pdfinfo', f2))).toBe('595.28 x 841.89');
    const t2 = outil('pdftotext', '-layout', f2, '-');
    expect(t2).toContain('FICHE DE SAISIE VIERGE');
    const numeros = t2.split('\n').map((l) => /^\s*(\d{1,2})\s+\[ ?\]/.exec(l)?.[1]).filter(Boolean);
    expect(numeros).toEqual(['1', '2', '3', '4', '5', '6', '7', '8', '9', '10', '11', '12']);
    expect(t2).not.toContain('Signature et cachet');
    expect(t2).not.toContain('Fait à');
  });

  it('the logo is embedded only while "show my logo" is on; an unreadable logo leaves the document produced', async () => {
    const avec = { ...structureParDefaut(), afficherLogo: true, logoDataUrl: LOGO };
    const sans = { ...avec, afficherLogo: false };
    const def = (s: typeof avec) => construireDocument(module1, fiches, 'État', 'portrait', 'liste', { structure: s, maintenant });
    const lignesImages = (f: string) => outil('pdfimages', '-list', f).trim().split('\n').slice(2).filter((l) => l.trim().split(/\s+/)[2] === 'image');
    expect(lignesImages(await ecrire('logo.pdf', def(avec)))).toHaveLength(1);
    expect(lignesImages(await ecrire('sans-logo.pdf', def(sans)))).toHaveLength(0);
    // Starts like a PNG but is not one: the builder cannot read it, the document still comes out.
    const casse = { ...avec, logoDataUrl: 'data:image/png;base64,iVBORw0KGgoAAAAAAAAAAAAA' };
    const f = await ecrire('logo-casse.pdf', def(casse));
    expect(outil('qpdf', '--check', f)).toContain('No syntax or stream encoding errors');
    expect(lignesImages(f)).toHaveLength(0);
  });

  it('a long statement spans several pages with the true page count in every footer', async () => {
    const nombreuses = Array.from({ length: 60 }, (_, i) => ({ ...fiches[i % 2]!, id: 'id-' + i, numero_dossier: 'DOS-' + i }));
    const f = await ecrire('long.pdf', construireDocument(module1, nombreuses, 'État', 'landscape', 'liste', { structure: structureParDefaut(), maintenant }));
    const pages = Number(/Pages:\s+(\d+)/.exec(outil('pdfinfo', f))?.[1]);
    expect(pages).toBeGreaterThanOrEqual(3);
    const page2 = outil('pdftotext', '-f', '2', '-l', '2', '-layout', f, '-');
    expect(page2).toContain(`A4 Paysage · Page 2 sur ${pages}`);
    expect(page2).toContain('N° devis / dossier'); // header row repeated
  });
});
