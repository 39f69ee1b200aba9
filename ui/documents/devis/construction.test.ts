// Where a quote's own blocks land on each surface, and that the print page escapes their texts.
import { describe, expect, it } from 'vitest';
import { evaluerChampsCalcules, module1, quantiteEtPrix } from '../../records/catalogue';
import { structureParDefaut } from '../../records/structure/structure';
import { composerHtmlImpression } from '../impression/html';
import { composerPages } from '../page/composition';
import type { ModelePage } from '../page/modele';
import { construireDocumentCommercial } from './construction';

const forme = (p: ModelePage) => p.blocs.map((b) => (b.genre === 'tableau' ? `tableau:${b.lignes.length}` : b.genre));

function devis(nombreLignes: number, extra: Record<string, unknown> = {}) {
  const lignes = Array.from({ length: nombreLignes }, (_, i) => ({ designation: `Poste ${i + 1}`, quantite: 1, prix_unitaire: 1000 }));
  const fiche = evaluerChampsCalcules(module1, { numero_dossier: 'D-1', nom_client: 'Client', ...quantiteEtPrix(lignes, null), lignes_devis: lignes, numero_devis: 'DEV-2026-0001', ...extra });
  const r = construireDocumentCommercial('devis', fiche, { structure: structureParDefaut(), contact: null, collaborateur: false });
  if (!r.ok) throw new Error(r.message);
  return r.def;
}

describe('a quote on the page', () => {
  it('opens with the parties and closes its lines with the amounts, the mentions and the signature', () => {
    const tete = ['bande', 'entete', 'titre'];
    const pdf = composerPages(devis(20), 'pdf');
    expect(pdf.map(forme)).toEqual([[...tete, 'parties', 'tableau:20', 'montants', 'mentions', 'signature']]);
    // The viewer cuts 16 lines a sheet: the parties on the first, the rest on the last only.
    const ecran = composerPages(devis(20), 'ecran');
    expect(ecran.map(forme)).toEqual([
      [...tete, 'parties', 'tableau:16'],
      [...tete, 'tableau:4', 'montants', 'mentions', 'signature'],
    ]);
  });

  it('prints texts typed by users as text, not markup', () => {
    const html = composerHtmlImpression(devis(1, { nom_client: '<img src=x onerror=alert(1)>' }));
    expect(html).toContain('&lt;img src=x onerror=alert(1)&gt;');
    expect(html).not.toContain('<img src=x');
  });
});
