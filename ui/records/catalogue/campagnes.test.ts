import { describe, expect, it } from 'vitest';
import { evaluerChampsCalcules } from './calculs';
import { lignesAccordees, lignesCampagne, quantiteEtPrix, reglementCampagne, taxeCampagne, totauxLignes } from './campagnes';
import { module1 } from './module1';

const TVA = { libelle: 'TVA', taux: 18 };
const deuxLignes = [
  { designation: 'Conception affiche', quantite: 1, prix_unitaire: 150000 },
  { designation: 'Impression bâche 4x3', quantite: 2, prix_unitaire: 100000 },
];

describe('campaign lines and money', () => {
  it("reads today's single-line campaign as one line from its fields", () => {
    const fiche = { intitule_campagne: 'Promo Fêtes', type_prestation: 'Affichage', quantite: 2, prix_unitaire: 175000 };
    expect(lignesCampagne(fiche)).toEqual([{ designation: 'Promo Fêtes', quantite: 2, prix_unitaire: 175000 }]);
    expect(lignesCampagne({ type_prestation: 'Affichage', quantite: '3', prix_unitaire: '' })).toEqual([{ designation: 'Affichage', quantite: 3, prix_unitaire: 0 }]);
  });

  it.each([
    ['one untaxed line keeps its quantity and price', [deuxLignes[1]!], null, { quantite: 2, prix_unitaire: 100000 }, 200000],
    ['several lines bill 1 × their sum', deuxLignes, null, { quantite: 1, prix_unitaire: 350000 }, 350000],
    ['a taxed line bills 1 × its total with tax', [deuxLignes[1]!], TVA, { quantite: 1, prix_unitaire: 236000 }, 236000],
    ['taxed lines: tax rounded to a whole unit', [{ designation: 'x', quantite: 3, prix_unitaire: 333 }], TVA, { quantite: 1, prix_unitaire: 1179 }, 1179],
  ])('%s', (_, lignes, taxe, champs, total) => {
    expect(quantiteEtPrix(lignes, taxe)).toEqual(champs);
    const fiche = evaluerChampsCalcules(module1, { ...champs, montant_verse: 50000, lignes_devis: lignes, taxe_devis: taxe ?? undefined });
    // The catalogue's own fields bill exactly what the lines give, so every reader agrees.
    expect(fiche.montant_total).toBe(total);
    expect(reglementCampagne(fiche)).toEqual({ total, recu: 50000, reste: Math.max(0, total - 50000) });
    expect(lignesAccordees(fiche)).toBe(true);
  });

  it('states the tax apart: before-tax sum, tax, total due', () => {
    expect(totauxLignes(deuxLignes, TVA)).toEqual({ ht: 350000, taxe: { libelle: 'TVA', taux: 18, montant: 63000 }, ttc: 413000 });
    expect(totauxLignes(deuxLignes, null)).toEqual({ ht: 350000, taxe: null, ttc: 350000 });
  });

  it.each([
    [{ taux: 18 }, { libelle: 'TVA', taux: 18 }],
    [{ libelle: 'TVA + CA', taux: '18.9' }, { libelle: 'TVA + CA', taux: 18.9 }],
    [{ libelle: 'TVA', taux: 0 }, null],
    [{ libelle: 'TVA', taux: 150 }, null],
    ['18', null],
    [undefined, null],
  ])('tax %j', (taxe, attendu) => {
    expect(taxeCampagne({ taxe_devis: taxe })).toEqual(attendu);
  });

  it('never leaves a negative balance and counts an advance above the total as received', () => {
    expect(reglementCampagne({ quantite: 1, prix_unitaire: 100, montant_verse: 250 })).toEqual({ total: 100, recu: 250, reste: 0 });
    // The stored total wins over the fields' product: it is what the record billed when saved.
    expect(reglementCampagne({ quantite: 1, prix_unitaire: 100, montant_total: 90, montant_verse: 40 })).toEqual({ total: 90, recu: 40, reste: 50 });
    expect(reglementCampagne({ quantite: -2, prix_unitaire: 100 })).toEqual({ total: 0, recu: 0, reste: 0 });
    expect(reglementCampagne(null)).toEqual({ total: 0, recu: 0, reste: 0 });
  });

  it('notices lines that no longer add up to the billed total (fields changed by something unaware of them)', () => {
    const fiche = evaluerChampsCalcules(module1, { lignes_devis: deuxLignes, quantite: 1, prix_unitaire: 350000 });
    expect(lignesAccordees(fiche)).toBe(true);
    expect(lignesAccordees(evaluerChampsCalcules(module1, { ...fiche, quantite: 2 }))).toBe(false);
    expect(lignesAccordees({ ...fiche, taxe_devis: TVA })).toBe(false);
    expect(lignesAccordees({ quantite: 2, prix_unitaire: 5 })).toBe(true);
  });
});
