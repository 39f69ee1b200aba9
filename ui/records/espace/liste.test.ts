import { describe, expect, it } from 'vitest';
import { evaluerChampsCalcules, module1, module3, module4, module5 } from '../catalogue';
import type { DefinitionModule } from '../catalogue/types';
import {
  FILTRE_TOUS,
  cleDateTri,
  filtrerFiches,
  ligneCompte,
  listeVisible,
  normaliserRecherche,
  triApresClic,
  baseIndicateurs,
  trierFiches,
  valeursIndicateurs,
  type Fiche,
} from './liste';

/** The module's samples as stored: computed fields, ids and metadata. */
function exemples(module: DefinitionModule): Fiche[] {
  return module.exemples.map((v, i) => ({
    ...evaluerChampsCalcules(module, v),
    id: `ex-${module.id}-${i + 1}`,
    op_uuid: `op-ex-${module.id}-${i + 1}`,
    version_enregistrement: 1,
    cree_le: '2026-12-01T03:10:28.907Z',
    modifie_le: '2026-12-01T03:10:28.907Z',
    est_exemple: true,
    est_formation: false,
  }));
}

const reelle = (module: DefinitionModule, valeurs: Record<string, unknown>, id: string): Fiche => ({
  ...evaluerChampsCalcules(module, valeurs),
  id,
  est_exemple: false,
  est_formation: false,
});

const ids = (fiches: readonly Fiche[]) => fiches.map((f) => f.id);

describe('search', () => {
  const fiches = [
    ...exemples(module1),
    reelle(module1, { numero_dossier: 'DOS-1', nom_client: 'ÉCOLE Saint-Éxupéry', quantite: 1, prix_unitaire: 12 }, 'r1'),
  ];

  it.each([
    ['etoile', ['ex-module1-1'], 'accents and case ignored in the record'],
    ['ÉTOILE  ', ['ex-module1-1'], 'accents, case and spaces ignored in the search'],
    ['ecole saint-exupery', ['r1'], 'several accented capitals'],
    ['350000', ['ex-module1-1'], 'a number in its plain form'],
    ['350 000', [], 'a grouped number is not the stored value'],
    ['true', ['ex-module1-1', 'ex-module1-2', 'ex-module1-3'], 'the sample flag takes part in the search'],
    ['op-ex-module1-2', ['ex-module1-2'], 'metadata take part in the search'],
    ['', ['ex-module1-1', 'ex-module1-2', 'ex-module1-3', 'r1'], 'an empty search keeps everything'],
    ['   ', ['ex-module1-1', 'ex-module1-2', 'ex-module1-3', 'r1'], 'a blank search keeps everything'],
    ['introuvable', [], 'no match'],
  ])('%j finds %j (%s)', (recherche, attendus) => {
    expect(ids(filtrerFiches(module1, fiches, recherche, FILTRE_TOUS))).toEqual(attendus);
  });

  it('normalises by decomposing and dropping combining marks only', () => {
    expect(normaliserRecherche('  Ça Déçoit À Noël  ')).toBe('ca decoit a noel');
    expect(normaliserRecherche('N° 5 – Œuvre')).toBe('n° 5 – œuvre');
  });

  it('reads missing and odd values without failing', () => {
    const bizarres: Fiche[] = [
      { id: 'a', nom_client: null, quantite: undefined },
      { id: 'b', nom_client: 0 },
      { id: 'c', observations: { texte: 'objet' } },
    ];
    expect(ids(filtrerFiches(module1, bizarres, '0', FILTRE_TOUS))).toEqual(['b']);
    expect(ids(filtrerFiches(module1, bizarres, 'null', FILTRE_TOUS))).toEqual([]);
  });
});

describe('status filter', () => {
  const fiches = exemples(module1);

  it.each([
    [FILTRE_TOUS, ['ex-module1-1', 'ex-module1-2', 'ex-module1-3']],
    ['Livrée & Soldée', ['ex-module1-2', 'ex-module1-3']],
    ['En diffusion / Terrain', ['ex-module1-1']],
    ['livrée & soldée', []],
    ['Brief reçu / Devis', []],
  ])('filter %j keeps %j (exact text)', (filtre, attendus) => {
    expect(ids(filtrerFiches(module1, fiches, '', filtre))).toEqual(attendus);
  });

  it('combines with the search', () => {
    expect(ids(filtrerFiches(module1, fiches, 'palmier', 'Livrée & Soldée'))).toEqual(['ex-module1-3']);
    expect(ids(filtrerFiches(module1, fiches, 'etoile', 'Livrée & Soldée'))).toEqual([]);
  });
});

describe('sort', () => {
  it('sorts module 1 dates by year, month and day, not as text', () => {
    const fiches = exemples(module1);
    expect(trierFiches(module1, fiches, 'date_commande', 'desc').map((f) => f.date_commande)).toEqual([
      '28/11/2026',
      '27/11/2026',
      '25/11/2026',
    ]);
    const livraisons = trierFiches(module1, fiches, 'date_livraison', 'desc').map((f) => f.date_livraison);
    // 05/12 comes first although "05" sorts before "29" and "30" as text.
    expect(livraisons).toEqual(['05/12/2026', '30/11/2026', '29/11/2026']);
    const annees: Fiche[] = [
      { id: 'a', date_commande: '01/01/2027' },
      { id: 'b', date_commande: '31/12/2026' },
      { id: 'c', date_commande: '' },
      { id: 'd', date_commande: 'pas une date' },
    ];
    expect(ids(trierFiches(module1, annees, 'date_commande', 'asc'))).toEqual(['c', 'b', 'a', 'd']);
  });

  it.each([
    ['cleDateTri rewrites JJ/MM/AAAA', '05/12/2026', '2026-12-05'],
    ['other texts unchanged', '5/12/2026', '5/12/2026'],
    ['missing as empty', undefined, ''],
  ])('%s', (_, valeur, attendu) => {
    expect(cleDateTri(valeur)).toBe(attendu);
  });

  it('sorts money and whole numbers numerically, empty and unreadable as 0', () => {
    const fiches: Fiche[] = [
      { id: 'a', montant_total: 90000, quantite: 10 },
      { id: 'b', montant_total: 350000, quantite: 9 },
      { id: 'c', montant_total: '', quantite: '100' },
      { id: 'd', montant_total: '1200', quantite: -1 },
      { id: 'e', quantite: 'abc' },
    ];
    expect(ids(trierFiches(module1, fiches, 'montant_total', 'asc'))).toEqual(['c', 'e', 'd', 'a', 'b']);
    expect(ids(trierFiches(module1, fiches, 'montant_total', 'desc'))).toEqual(['b', 'a', 'd', 'c', 'e']);
    expect(ids(trierFiches(module1, fiches, 'quantite', 'asc'))).toEqual(['d', 'e', 'b', 'a', 'c']);
  });

  it('sorts display-money computed fields numerically (module 3 stock value)', () => {
    const fiches: Fiche[] = [
      { id: 'a', valeur_stock: 9000 },
      { id: 'b', valeur_stock: 10000 },
      { id: 'c', valeur_stock: 800 },
    ];
    expect(ids(trierFiches(module3, fiches, 'valeur_stock', 'asc'))).toEqual(['c', 'a', 'b']);
  });

  it('sorts text with French collation: accents and case do not push words to the end', () => {
    const fiches: Fiche[] = [
      { id: 'zebre', nom_complet: 'Zèbre Imprim' },
      { id: 'ecole', nom_complet: 'École du Plateau' },
      { id: 'agence', nom_complet: 'agence Bleue' },
      { id: 'eglise', nom_complet: 'Eglise Centrale' },
      { id: 'vide', nom_complet: undefined },
    ];
    expect(ids(trierFiches(module4, fiches, 'nom_complet', 'asc'))).toEqual(['vide', 'agence', 'ecole', 'eglise', 'zebre']);
  });

  it('keeps the load order of equal records in both directions (stable)', () => {
    const fiches: Fiche[] = ['1', '2', '3', '4'].map((id, i) => ({ id, statut: i % 2 ? 'B' : 'A' }));
    expect(ids(trierFiches(module1, fiches, 'statut', 'asc'))).toEqual(['1', '3', '2', '4']);
    expect(ids(trierFiches(module1, fiches, 'statut', 'desc'))).toEqual(['2', '4', '1', '3']);
  });

  it('compares a key that is no field as text, and keeps the order without a sort column', () => {
    const fiches: Fiche[] = [
      { id: 'b', inconnue: 10 },
      { id: 'a', inconnue: 9 },
    ];
    expect(ids(trierFiches(module1, fiches, 'inconnue', 'asc'))).toEqual(['b', 'a']);
    expect(ids(trierFiches(module1, fiches, '', 'desc'))).toEqual(['b', 'a']);
  });

  it('sorting then filtering equals filtering then sorting', () => {
    const fiches = [...exemples(module1), ...exemples(module1).map((f) => ({ ...f, id: f.id + '-bis', statut: 'Création en cours' }))];
    const reglages = { recherche: 'a', filtre: 'Livrée & Soldée', colonneTri: 'nom_client', sensTri: 'desc' as const };
    const attendu = trierFiches(module1, filtrerFiches(module1, fiches, 'a', 'Livrée & Soldée'), 'nom_client', 'desc');
    expect(ids(listeVisible(module1, fiches, reglages))).toEqual(ids(attendu));
  });

  it.each([
    [{ colonneTri: 'date_commande', sensTri: 'desc' as const }, 'date_commande', { colonneTri: 'date_commande', sensTri: 'asc' }],
    [{ colonneTri: 'date_commande', sensTri: 'asc' as const }, 'date_commande', { colonneTri: 'date_commande', sensTri: 'desc' }],
    [{ colonneTri: 'date_commande', sensTri: 'desc' as const }, 'nom_client', { colonneTri: 'nom_client', sensTri: 'asc' }],
    [{ colonneTri: '', sensTri: 'desc' as const }, 'nom_client', { colonneTri: 'nom_client', sensTri: 'asc' }],
  ])('a click on a title from %j on %s gives %j', (avant, cle, apres) => {
    expect(triApresClic(avant, cle)).toEqual(apres);
  });
});

describe('indicators and count line', () => {
  const echantillons = exemples(module1);
  const vraie = reelle(
    module1,
    { numero_dossier: 'DOS-9', nom_client: 'Pharmacie', quantite: 2, prix_unitaire: 50000, montant_verse: 20000, statut: 'Brief reçu / Devis' },
    'r9',
  );

  it('computes on the samples while only samples are visible', () => {
    expect(valeursIndicateurs(module1, echantillons, 'FCFA')).toEqual([
      { libelle: 'Total total facture', texte: '750\u00A0000 FCFA' },
      { libelle: 'Reste à recouvrer', texte: '140\u00A0000 FCFA' },
      { libelle: 'Campagnes & Devis (Brief reçu / Devis)', texte: '0' },
      { libelle: 'Total campagnes & devis', texte: '3' },
    ]);
  });

  it('ignores the samples as soon as one real record is visible', () => {
    expect(valeursIndicateurs(module1, [...echantillons, vraie], 'CDF')).toEqual([
      { libelle: 'Total total facture', texte: '100\u00A0000 CDF' },
      { libelle: 'Reste à recouvrer', texte: '80\u00A0000 CDF' },
      { libelle: 'Campagnes & Devis (Brief reçu / Devis)', texte: '1' },
      { libelle: 'Total campagnes & devis', texte: '1' },
    ]);
  });

  it.each<[string, Fiche[], [string, string, string]]>([
    ['samples only: their receipts less their print purchase', exemples(module5), ['465\u00A0000 FCFA', '58\u00A0000 FCFA', '407\u00A0000 FCFA']],
    [
      'samples and one real expense: the balance is the real one, below zero',
      [...exemples(module5), reelle(module5, { type_operation: 'Cachet animateurs / graphistes', montant: 20000, statut: 'Validée' }, 'c1')],
      ['0 FCFA', '20\u00A0000 FCFA', '-20\u00A0000 FCFA'],
    ],
    [
      'a real receipt and a cancelled real expense',
      [
        reelle(module5, { type_operation: 'Abonnement gestion page Facebook', montant: 90000, statut: 'Clôturée' }, 'c2'),
        reelle(module5, { type_operation: 'Boost publicitaire & loyer bureau', montant: 70000, statut: 'Annulée' }, 'c3'),
      ],
      ['90\u00A0000 FCFA', '0 FCFA', '90\u00A0000 FCFA'],
    ],
  ])('cash book cards with %s', (_, visibles, [encaissements, decaissements, solde]) => {
    const cartes = Object.fromEntries(valeursIndicateurs(module5, visibles).map((i) => [i.libelle, i.texte]));
    expect([cartes.Encaissements, cartes['Décaissements'], cartes.Solde]).toEqual([encaissements, decaissements, solde]);
  });

  it('follows the visible list and gives zeros on an empty one', () => {
    const visibles = filtrerFiches(module1, echantillons, 'palmier', FILTRE_TOUS);
    expect(valeursIndicateurs(module1, visibles)[0]!.texte).toBe('145\u00A0000 FCFA');
    expect(valeursIndicateurs(module1, []).map((i) => i.texte)).toEqual(['0 FCFA', '0 FCFA', '0', '0']);
  });

  it('shows 0 for an indicator whose formula throws', () => {
    const casse: DefinitionModule = {
      ...module1,
      indicateurs: [{ libelle: 'Casse', formule: () => { throw new Error('x'); } }],
    };
    expect(valeursIndicateurs(casse, echantillons)).toEqual([{ libelle: 'Casse', texte: '0' }]);
  });

  it.each<[string, Fiche[], string | null]>([
    ['no record', [], null],
    ['real records only', [vraie], null],
    ['samples only: the indicators are theirs', echantillons, 'exemples'],
    ['one sample only', echantillons.slice(1, 2), 'exemples'],
    ['samples and a real record: the samples are left out', [...echantillons, vraie], 'hors exemples'],
  ])('indicator basis with %s', (_, visibles, base) => {
    expect(baseIndicateurs(visibles)).toBe(base);
  });

  it.each([
    [[], true, '0 élément'],
    [[vraie], true, '1 élément'],
    [[vraie, vraie], true, '2 éléments'],
    [echantillons, true, '3 éléments (exemples)'],
    [echantillons.slice(0, 1), false, '1 élément (exemples) · Lecture seule'],
    [[...echantillons, vraie], true, '4 éléments'],
    [[], false, '0 élément · Lecture seule'],
  ])('count line of %# is %j', (visibles, peutEcrire, attendu) => {
    expect(ligneCompte(visibles as Fiche[], peutEcrire)).toBe(attendu);
  });
});
