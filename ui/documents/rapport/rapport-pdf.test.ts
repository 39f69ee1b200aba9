// The monthly report rendered as a real PDF in Node and checked by outside tools: qpdf for the
// structure, pdfinfo for the A4 page, pdffonts for embedded fonts only, pdftotext for the figures.
import { execFileSync } from 'node:child_process';
import { mkdtempSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { describe, expect, it } from 'vitest';
import { structureParDefaut } from '../../records/structure/structure';
import { genererPdfBase64 } from '../pdf/moteur';
import { construireRapportMensuel, nomFichierRapport } from './construction';

const dossier = mkdtempSync(join(tmpdir(), 'quorix-rapport-'));
const outil = (commande: string, ...args: string[]) => execFileSync(commande, args, { encoding: 'utf8' });

const ENTREE = 'Encaissement client (Campagne / Devis)';
const ACHAT = 'Achat impression / bâches / flyers';
const fiches = {
  caisse: [
    { date_operation: '03/12/2026', type_operation: ENTREE, montant: 300000, statut: 'Validée' },
    { date_operation: '10/12/2026', type_operation: ACHAT, montant: 420000, statut: 'Validée' },
    { date_operation: '15/06/2026', type_operation: ENTREE, montant: 80000, statut: 'Validée' },
  ],
  campagnes: [
    { numero_dossier: 'DOS-7', nom_client: 'Pâtisserie Éloïse', intitule_campagne: 'Noël gourmand', date_livraison: '12/12/2026', montant_total: 150000, montant_verse: 150000, reste_a_payer: 0, statut: 'Livrée & Soldée' },
    { numero_dossier: 'DOS-8', nom_client: 'Hôtel Léna', intitule_campagne: 'Affichage 4x3', date_livraison: '20/01/2027', montant_total: 500000, montant_verse: 150000, reste_a_payer: 350000, statut: 'En diffusion / Terrain' },
  ],
  stocks: [{ code_support: 'STO-9', designation: 'Roll-up 85x200', quantite_stock: 1, seuil_alerte: 4 }],
};

describe('monthly report PDF', { timeout: 120_000 }, () => {
  it('is one valid A4 portrait document with the identity, the month, the receivables, the deliveries and the alerts', async () => {
    const mois = { annee: 2026, mois: 12 };
    const structure = { ...structureParDefaut(), nomOrganisme: 'Agence Étoile Com', mentionsDroite: 'Brazzaville\nDevise : FCFA (XAF)' };
    const def = construireRapportMensuel({ mois, structure, fiches, maintenant: new Date(2026, 11, 31) });
    const chemin = join(dossier, nomFichierRapport(mois));
    expect(nomFichierRapport(mois)).toBe('rapport-mensuel-2026-12.pdf');
    writeFileSync(chemin, Buffer.from(await genererPdfBase64(def), 'base64'));

    expect(outil('qpdf', '--check', chemin)).toContain('No syntax or stream encoding errors');
    const info = outil('pdfinfo', chemin);
    expect(/Page size:\s+([\d.]+ x [\d.]+) pts/.exec(info)?.[1]).toBe('595.28 x 841.89');
    expect(info).toMatch(/Title:\s+Rapport mensuel — décembre 2026\n/);
    // Every font embedded: the chart's texts use the document's own font.
    const polices = outil('pdffonts', chemin).split('\n').slice(2).filter((l) => l.trim());
    expect(polices.length).toBeGreaterThan(0);
    for (const l of polices) expect(l).toMatch(/\s+yes\s+(yes|no)\s+(yes|no)\s+\d+\s+\d+\s*$/);

    const texte = outil('pdftotext', '-layout', chemin, '-').replace(/\u00a0/g, ' ');
    for (const attendu of [
      'Agence Étoile Com',
      'RAPPORT MENSUEL — DÉCEMBRE 2026',
      'décembre 2026',
      '300 000 FCFA',
      '420 000 FCFA',
      '-120 000 FCFA',
      'Trésorerie des 12 derniers mois',
      'juin 2026',
      '80 000 FCFA',
      'Hôtel Léna',
      '350 000 FCFA',
      'Campagnes livrées en décembre 2026',
      'DOS-7',
      'Pâtisserie Éloïse',
      "Supports au seuil d'alerte",
      'Roll-up 85x200',
    ])
      expect(texte).toContain(attendu);
    // The campaign delivered in January is not among December's deliveries.
    expect(texte.split('Campagnes livrées')[1]).not.toContain('DOS-8');
  });

  it('says when there is nothing to list, and marks sample figures', async () => {
    const exemples = { caisse: [{ est_exemple: true, date_operation: '01/12/2026', type_operation: ENTREE, montant: 10, statut: 'Validée' }], campagnes: [], stocks: [] };
    const def = construireRapportMensuel({ mois: { annee: 2026, mois: 12 }, structure: structureParDefaut(), fiches: exemples });
    expect(def.titre).toBe('Rapport mensuel — décembre 2026 (données d’exemple)');
    expect(def.sections!.slice(1).map((s) => [s.lignes.length, s.vide])).toEqual([
      [0, 'Aucun montant restant dû.'],
      [0, 'Aucune campagne livrée ce mois-ci.'],
      [0, 'Aucun support sous son seuil.'],
    ]);
    const chemin = join(dossier, 'vide.pdf');
    writeFileSync(chemin, Buffer.from(await genererPdfBase64(def), 'base64'));
    expect(outil('qpdf', '--check', chemin)).toContain('No syntax or stream encoding errors');
    expect(outil('pdftotext', chemin, '-')).toContain('Aucune campagne livrée ce mois-ci.');
  });
});
