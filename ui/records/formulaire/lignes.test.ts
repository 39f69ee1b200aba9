import { describe, expect, it } from 'vitest';
import { evaluerChampsCalcules, module1, module2 } from '../catalogue';
import { formulaireEdition, formulaireNouveau } from './etat';
import { avecLignes, ligneDesChamps, verifierLignes } from './lignes';
import { verifierValeurs } from './validation';

const TVA = { libelle: 'TVA', taux: 18 };
const base = { numero_dossier: 'D-1', intitule_campagne: 'Promo', quantite: 2, prix_unitaire: 175000, montant_verse: 100000 };

describe("a campaign's lines in its form", () => {
  it.each([
    ['detailed without tax: 1 × their sum', [{ designation: 'A', quantite: 2, prix_unitaire: 175000 }, { designation: 'B', quantite: 1, prix_unitaire: 50000 }], null, 1, 400000, 300000],
    ['one taxed line: 1 × its total with tax', [{ designation: 'A', quantite: 2, prix_unitaire: 175000 }], TVA, 1, 413000, 313000],
    ['one untaxed line: its own quantity and price', [{ designation: 'A', quantite: 3, prix_unitaire: 1000 }], null, 3, 3000, 0],
    ['a row still being typed counts as 0', [{ designation: 'A', quantite: 2, prix_unitaire: 1000 }, { designation: '', quantite: 1 as const, prix_unitaire: '' as const }], null, 1, 2000, 0],
  ])('%s', (_, lignes, taxe, quantite, total, reste) => {
    const v = evaluerChampsCalcules(module1, avecLignes(base, lignes, taxe));
    expect(v).toMatchObject({ quantite, montant_total: total, reste_a_payer: reste, taxe_devis: taxe });
    expect(v.lignes_devis).toEqual(lignes);
  });

  it('starts detailing from the fields, and clears a tax as null (so that a phone clearing it is heard)', () => {
    expect(ligneDesChamps(base)).toEqual({ designation: 'Promo', quantite: 2, prix_unitaire: 175000 });
    expect(avecLignes({ ...base, taxe_devis: TVA }, [ligneDesChamps(base)], null).taxe_devis).toBeNull();
  });

  it.each([
    [[{ designation: '', quantite: 1, prix_unitaire: 10 }], 'Ligne 1 : indiquez la désignation.'],
    [[{ designation: 'A', quantite: 1, prix_unitaire: 10 }, { designation: 'B', quantite: 0, prix_unitaire: '' }], 'Ligne 2 : indiquez une quantité supérieure à 0, un prix unitaire (0 ou plus).'],
    [[{ designation: 'A', quantite: '', prix_unitaire: -5 }], 'Ligne 1 : indiquez une quantité supérieure à 0, un prix unitaire (0 ou plus).'],
  ])('refuses rows that cannot be billed: %j', (lignes, message) => {
    const v = avecLignes(base, lignes as never, null);
    expect(verifierLignes(module1, v)).toEqual({ lignes_devis: message });
    expect(verifierValeurs(module1, evaluerChampsCalcules(module1, { ...v, date_commande: '01/12/2026' }))).toMatchObject({ lignes_devis: message });
  });

  it('checks nothing for a single-line campaign or a module without lines', () => {
    expect(verifierLignes(module1, base)).toEqual({});
    expect(verifierLignes(module2, { lignes_devis: [{ designation: '' }] })).toEqual({});
  });

  it('edits the lines and the tax a stored campaign holds, and starts a new one taxed when the agency is subject', () => {
    const stockee = { ...avecLignes(base, [{ designation: 'A', quantite: 1, prix_unitaire: 5 }], TVA), id: 'x', numero_devis: 'DEV-2026-0001' };
    const edition = formulaireEdition(module1, stockee).valeurs;
    expect(edition).toMatchObject({ lignes_devis: [{ designation: 'A', quantite: 1, prix_unitaire: 5 }], taxe_devis: TVA });
    // The number is the issue's, never the form's: it stays on the stored record.
    expect(edition).not.toHaveProperty('numero_devis');
    expect(formulaireEdition(module2, { ...stockee, intitule_offre: 'x' }).valeurs).not.toHaveProperty('lignes_devis');

    expect(formulaireNouveau(module1, {}, new Date(2026, 0, 1), TVA).valeurs).toMatchObject({ lignes_devis: [{ designation: '', quantite: 1, prix_unitaire: '' }], taxe_devis: TVA, quantite: 1 });
    expect(formulaireNouveau(module1, {}, new Date(2026, 0, 1), null).valeurs).not.toHaveProperty('lignes_devis');
  });
});
