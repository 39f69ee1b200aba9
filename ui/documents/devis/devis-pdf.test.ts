// Quotes and invoices rendered by the PDF builder in Node and read back by outside tools (qpdf,
// poppler): what the client receives, and nothing the agency keeps to itself.
import { execFileSync } from 'node:child_process';
import { mkdtempSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { describe, expect, it } from 'vitest';
import { evaluerChampsCalcules, module1, quantiteEtPrix } from '../../records/catalogue';
import { structureParDefaut } from '../../records/structure/structure';
import { genererPdfBase64 } from '../pdf/moteur';
import { construireDocumentCommercial, NUMERO_A_LA_SYNCHRONISATION, type ContexteCommercial } from './construction';

const dossier = mkdtempSync(join(tmpdir(), 'quorix-devis-'));
const outil = (commande: string, ...args: string[]) => execFileSync(commande, args, { encoding: 'utf8' });

const agence = {
  ...structureParDefaut(),
  nomOrganisme: 'Studio Kongo Pub',
  coordonneesAgence: 'Avenue de la Paix, Brazzaville\n+242 06 111 22 33',
  rccm: 'CG-BZV-01-2024-B12-00345',
  niu: 'M2400000123456X',
  coordonneesBancaires: 'BGFI Bank Congo — compte 00012 34567 89',
  numerosMobileMoney: 'MTN MoMo : 06 111 22 33\nAirtel Money : 05 444 55 66',
  conditionsPaiement: 'Acompte de 60 % à la commande, solde à la livraison.',
};
const contact = { nom: 'Supermarché Étoile Plus (Poto-Poto)', adresse: 'Poto-Poto, rue Mbaka', telephone: '+242 06 000 11 22' };
const campagne = {
  ...evaluerChampsCalcules(module1, module1.exemples[0]),
  id: 'c1',
  numero_devis: 'DEV-2026-0007',
  date_devis: '28/11/2026',
  validite_devis: '28/12/2026',
};
const contexte = (extra: Partial<ContexteCommercial> = {}): ContexteCommercial => ({ structure: agence, contact, collaborateur: false, maintenant: new Date(2026, 11, 14), ...extra });

async function texteDu(nom: string, def: Parameters<typeof genererPdfBase64>[0]): Promise<{ fichier: string; texte: string }> {
  const fichier = join(dossier, nom);
  writeFileSync(fichier, Buffer.from(await genererPdfBase64(def), 'base64'));
  expect(outil('qpdf', '--check', fichier)).toContain('No syntax or stream encoding errors');
  const info = outil('pdfinfo', fichier);
  expect(info).toMatch(/Page size:\s+595\.28 x 841\.89 pts/);
  const polices = outil('pdffonts', fichier);
  expect(polices).toMatch(/Roboto-Regular\S*\s+CID TrueType\s+Identity-H\s+yes/);
  expect(polices).toMatch(/Roboto-Medium\S*\s+CID TrueType\s+Identity-H\s+yes/);
  // One line per text line, spaces normalised: what a reader of the file sees.
  const texte = outil('pdftotext', '-layout', fichier, '-').replace(/[\u00a0\u202f]/g, ' ');
  return { fichier, texte };
}

const sansBlancs = (t: string) => t.replace(/\s+/g, ' ');

describe('quotes and invoices checked by qpdf and poppler', { timeout: 120_000 }, () => {
  it('a quote: its number, the agency and the client, its line, the total in words, validity, terms, payment details', async () => {
    const r = construireDocumentCommercial('devis', campagne, contexte());
    if (!r.ok) throw new Error(r.message);
    const { fichier, texte } = await texteDu('devis.pdf', r.def);
    expect(outil('pdfinfo', fichier)).toMatch(/Title:\s+Devis n° DEV-2026-0007/);
    const t = sansBlancs(texte);
    for (const attendu of [
      'DEVIS N° DEV-2026-0007',
      'Réf. : DEV-2026-0007',
      'Date : 28/11/2026',
      'Studio Kongo Pub',
      'RCCM : CG-BZV-01-2024-B12-00345',
      'NIU : M2400000123456X',
      'Supermarché Étoile Plus (Poto-Poto)',
      'Poto-Poto, rue Mbaka',
      'Tél. : +242 06 000 11 22',
      'Dossier : YQZ-CMP-001',
      'Désignation Qté Prix unitaire Montant',
      '175 000 FCFA 350 000 FCFA',
      'Total 350 000 FCFA',
      'Arrêté le présent devis à la somme de trois cent cinquante mille francs CFA.',
      "Valable jusqu'au 28/12/2026",
      'Conditions de paiement : Acompte de 60 % à la commande, solde à la livraison.',
      'BGFI Bank Congo — compte 00012 34567 89',
      'MTN MoMo : 06 111 22 33 · Airtel Money : 05 444 55 66',
      'Signature et cachet',
    ]) {
      expect(t).toContain(attendu);
    }
    expect(t).toMatch(/Lancement Promo Fêtes — 2 journées sonorisation.*2\s+175 000 FCFA/);
    // What the agency keeps to itself: the campaign's status and its notes.
    for (const interne of ['En diffusion', 'Terrain', 'sono + tente', 'Acompte 60 % encaissé', 'MTN Mobile Money', 'YQZ-CMP-001 DEVIS']) expect(t).not.toContain(interne);
  });

  it('an invoice of several taxed lines: before-tax lines, the tax, the total, what was received and what remains', async () => {
    const lignes = [
      { designation: 'Conception affiche A2', quantite: 1, prix_unitaire: 150000 },
      { designation: 'Impression bâche 4x3', quantite: 2, prix_unitaire: 100000 },
    ];
    const taxe = { libelle: 'TVA', taux: 18 };
    const facture = evaluerChampsCalcules(module1, {
      ...campagne,
      ...quantiteEtPrix(lignes, taxe),
      lignes_devis: lignes,
      taxe_devis: taxe,
      montant_verse: 200000,
      numero_facture: 'FAC-2027-0001',
      date_facture: '03/01/2027',
    });
    const r = construireDocumentCommercial('facture', facture, contexte({ contact: null }));
    if (!r.ok) throw new Error(r.message);
    const t = sansBlancs((await texteDu('facture.pdf', r.def)).texte);
    for (const attendu of [
      'FACTURE N° FAC-2027-0001',
      'Date : 03/01/2027',
      'FACTURÉ À',
      'Désignation Qté Prix unitaire HT Montant HT',
      'Conception affiche A2 1 150 000 FCFA 150 000 FCFA',
      'Impression bâche 4x3 2 100 000 FCFA 200 000 FCFA',
      'Total HT 350 000 FCFA',
      'TVA 18 % 63 000 FCFA',
      'Total TTC 413 000 FCFA',
      'Déjà reçu 200 000 FCFA',
      'Reste à payer 213 000 FCFA',
      'Arrêtée la présente facture à la somme de quatre cent treize mille francs CFA.',
    ]) {
      expect(t).toContain(attendu);
    }
    // Without a directory record the client is the name as typed, with no address or phone.
    expect(t).toContain('Supermarché Étoile Plus (Poto-Poto) Dossier : YQZ-CMP-001'.split(' Dossier')[0]);
    expect(t).not.toContain('Tél. :');
    expect(t).not.toContain('Valable jusqu');
  });

  it('a phone without the number yet prints the provisional reference, never a number of its own', async () => {
    const sans = { ...campagne, numero_devis: undefined, date_devis: undefined, validite_devis: undefined };
    const r = construireDocumentCommercial('devis', sans, contexte({ collaborateur: true }));
    if (!r.ok) throw new Error(r.message);
    expect(r.numero).toBeNull();
    const t = sansBlancs((await texteDu('provisoire.pdf', r.def)).texte);
    expect(t).toContain('DEVIS (PROVISOIRE)');
    expect(t).toContain(`Réf. : ${NUMERO_A_LA_SYNCHRONISATION}`);
    expect(t).toContain("Valable jusqu'au 13/01/2027");
    expect(t).not.toMatch(/DEV-\d{4}-\d{4}/);
  });
});

describe('documents refused rather than wrong', () => {
  it.each([
    ['an amount with centimes', { prix_unitaire: 1750.5, montant_total: 3501 }, 'Montant avec centimes (ligne 1, prix unitaire : 1750,5)'],
    ['lines that no longer add up to the total', { lignes_devis: [{ designation: 'a', quantite: 1, prix_unitaire: 100 }] }, 'Les lignes de la campagne YQZ-CMP-001 ne correspondent plus à son total'],
  ])('%s', (_, changement, message) => {
    const r = construireDocumentCommercial('devis', { ...campagne, ...changement }, contexte());
    expect(r.ok).toBe(false);
    expect(!r.ok && r.message).toContain(message);
  });
});
