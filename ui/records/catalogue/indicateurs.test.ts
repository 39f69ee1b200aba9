import { describe, expect, it } from 'vitest';
import { CATALOGUE, evaluerChampsCalcules, moduleParId, type DefinitionModule } from '.';

/** Indicator values of a module by card title. */
function valeurs(module: DefinitionModule, fiches: readonly unknown[]): Record<string, number> {
  return Object.fromEntries(module.indicateurs.map((i) => [i.libelle, i.formule(fiches)]));
}

const exemplesCalcules = (m: DefinitionModule) => m.exemples.map((e) => evaluerChampsCalcules(m, e));

describe('indicators over the samples', () => {
  it.each<[string, Record<string, number>]>([
    [
      'module1',
      {
        'Total total facture': 750000,
        'Reste à recouvrer': 140000,
        'Campagnes & Devis (Brief reçu / Devis)': 0,
        'Total campagnes & devis': 3,
      },
    ],
    ['module2', { 'Total tarif client': 365000, 'Tarifs & Marges (Catalogue actif)': 2, 'Total tarifs & marges': 3 }],
    [
      'module3',
      {
        'Valeur totale du stock': 972000,
        'Articles en alerte stock': 0,
        'Supports & Stocks (Disponible)': 2,
        'Total supports & stocks': 3,
      },
    ],
    ['module4', { 'Clients & Équipe (Actif / Régulier)': 1, 'Total clients & équipe': 3 }],
    [
      'module5',
      {
        'Total montant': 523000,
        Encaissements: 465000,
        Décaissements: 58000,
        Solde: 407000,
        'Caisse & Résultat (Validée)': 2,
        'Total caisse & résultat': 3,
      },
    ],
  ])('%s', (id, attendu) => {
    const module = moduleParId(id)!;
    expect(valeurs(module, exemplesCalcules(module))).toEqual(attendu);
  });

  it('marks exactly the sums as money; the directory has no money card', () => {
    expect(CATALOGUE.map((m) => m.indicateurs.filter((i) => i.estMontant).map((i) => i.libelle))).toEqual([
      ['Total total facture', 'Reste à recouvrer'],
      ['Total tarif client'],
      ['Valeur totale du stock'],
      [],
      ['Total montant', 'Encaissements', 'Décaissements', 'Solde'],
    ]);
  });
});

describe('cancelled records', () => {
  it('are counted but left out of the money sums', () => {
    const m1 = moduleParId('module1')!;
    const fiches = [
      // What remains is read from the total and what was received (the campaign's one reading).
      { statut: 'Brief reçu / Devis', montant_total: 1000, montant_verse: 600, reste_a_payer: 400 },
      { statut: 'Annulée', montant_total: 5000, montant_verse: 0, reste_a_payer: 5000 },
      { statut: 'annulée', montant_total: 7, montant_verse: 0, reste_a_payer: 7 },
    ];
    expect(valeurs(m1, fiches)).toEqual({
      'Total total facture': 1007,
      'Reste à recouvrer': 407,
      'Campagnes & Devis (Brief reçu / Devis)': 1,
      'Total campagnes & devis': 3,
    });
  });
});

describe('stock alert', () => {
  const alerte = moduleParId('module3')!.indicateurs.find((i) => i.libelle === 'Articles en alerte stock')!;

  it.each<[string, Record<string, unknown>, boolean]>([
    ['at the threshold, whatever the status', { statut: 'Disponible', quantite_stock: 5, seuil_alerte: 5 }, true],
    ['below the threshold', { statut: 'En sortie terrain', quantite_stock: 1, seuil_alerte: 2 }, true],
    ['the option "Stock bas à commander" above the threshold', { statut: 'Stock bas à commander', quantite_stock: 14, seuil_alerte: 5 }, false],
    ['the exact status "Stock bas" above the threshold', { statut: 'Stock bas', quantite_stock: 14, seuil_alerte: 5 }, true],
    ['quantities as text', { statut: 'Disponible', quantite_stock: '3', seuil_alerte: '10' }, true],
    ['both empty read as 0', { statut: 'Disponible', quantite_stock: '', seuil_alerte: '' }, true],
    ['an unreadable threshold reads as 0', { statut: 'Disponible', quantite_stock: 4, seuil_alerte: 'cinq' }, false],
  ])('%s', (_, fiche, compte) => {
    expect(alerte.formule([fiche])).toBe(compte ? 1 : 0);
  });
});

describe('malformed stored values', () => {
  const malformes: unknown[] = [
    null,
    undefined,
    'fiche',
    42,
    [],
    { statut: 42, montant_total: 'abc', reste_a_payer: Number.NaN, prix_unitaire: {}, valeur_stock: '1e400' },
    { statut: null, montant: Number.POSITIVE_INFINITY, quantite_stock: [], seuil_alerte: true },
    Object.create(null),
  ];

  it.each(CATALOGUE.map((m) => [m.id, m] as const))('%s: every formula gives a finite number', (_, module) => {
    for (const indicateur of module.indicateurs) {
      const valeur = indicateur.formule(malformes);
      expect(Number.isFinite(valeur), indicateur.libelle).toBe(true);
      if (indicateur.estMontant) expect(valeur, indicateur.libelle).toBe(0);
      // A value that is not a list at all gives nothing rather than an exception.
      expect(indicateur.formule('pas une liste' as unknown as unknown[]), indicateur.libelle).toBe(0);
    }
  });

  it('counts only the entries that are records', () => {
    const m4 = moduleParId('module4')!;
    expect(valeurs(m4, [...malformes, { statut: 'Actif / Régulier' }])).toEqual({
      'Clients & Équipe (Actif / Régulier)': 1,
      'Total clients & équipe': 4,
    });
  });
});
