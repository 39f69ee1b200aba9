import { describe, expect, it } from 'vitest';
import { evaluerChampsCalcules, module1, module3, module5 } from '../catalogue';
import {
  alertesStock,
  baseFiches,
  campagnesLivrees,
  creancesParClient,
  moisDeDate,
  moisGlissants,
  parStatut,
  rechercheMois,
  SANS_STATUT,
  tresorerieMensuelle,
} from './donnees';

const ENTREE = 'Encaissement client (Campagne / Devis)';
const ABONNEMENT = 'Abonnement gestion page Facebook';
const ACHAT = 'Achat impression / bâches / flyers';
const LOYER = 'Boost publicitaire & loyer bureau';
const op = (date: string, type: string, montant: unknown, autres: Record<string, unknown> = {}) => ({ date_operation: date, type_operation: type, montant, statut: 'Validée', ...autres });

describe('moisGlissants', () => {
  it.each([
    [{ annee: 2026, mois: 12 }, 3, ['2026-10', '2026-11', '2026-12']],
    [{ annee: 2027, mois: 2 }, 4, ['2026-11', '2026-12', '2027-01', '2027-02']],
    [{ annee: 2026, mois: 1 }, 1, ['2026-01']],
  ])('ending %o, %i months', (dernier, n, attendus) => {
    expect(moisGlissants(dernier, n).map((m) => `${m.annee}-${String(m.mois).padStart(2, '0')}`)).toEqual(attendus);
  });

  it.each([
    ['05/12/2026', { annee: 2026, mois: 12 }],
    [' 5/1/2027 ', { annee: 2027, mois: 1 }],
    ['2026-12-05', null],
    ['31/13/2026', null],
    ['', null],
    [46370, null],
  ])('the month of %o', (v, attendu) => {
    expect(moisDeDate(v)).toEqual(attendu);
  });

  it('searches a month by its "/MM/AAAA" part', () => {
    expect(rechercheMois({ annee: 2026, mois: 3 })).toBe('/03/2026');
  });
});

describe('tresorerieMensuelle', () => {
  const mois = moisGlissants({ annee: 2026, mois: 12 }, 3);
  const resume = (fiches: unknown[]) => tresorerieMensuelle(module5, fiches, mois).map((m) => [m.mois, m.encaissements, m.decaissements, m.net]);

  it.each([
    ['no records: every month at 0', [], [[10, 0, 0, 0], [11, 0, 0, 0], [12, 0, 0, 0]]],
    [
      'a month with no entries between two',
      [op('02/10/2026', ENTREE, 100000), op('30/12/2026', ABONNEMENT, '25000'), op('31/12/2026', ACHAT, 5000)],
      [[10, 100000, 0, 100000], [11, 0, 0, 0], [12, 25000, 5000, 20000]],
    ],
    [
      'a month where more goes out than comes in: negative net',
      [op('01/11/2026', ENTREE, 50000), op('15/11/2026', LOYER, 80000), op('16/11/2026', ACHAT, 20000)],
      [[10, 0, 0, 0], [11, 50000, 100000, -50000], [12, 0, 0, 0]],
    ],
    [
      'cancelled records, unknown types, unreadable dates and other months are left out',
      [
        op('01/12/2026', ENTREE, 1000, { statut: 'Annulée' }),
        op('01/12/2026', 'Virement interne', 1000),
        op('2026-12-01', ENTREE, 1000),
        op('01/12/2025', ENTREE, 1000),
        op('01/01/2027', ENTREE, 1000),
        op('01/12/2026', ENTREE, 'beaucoup'),
        null,
        op('01/12/2026', ENTREE, 7),
      ],
      [[10, 0, 0, 0], [11, 0, 0, 0], [12, 7, 0, 7]],
    ],
  ])('%s', (_, fiches, attendu) => {
    expect(resume(fiches)).toEqual(attendu);
  });

  it('agrees with the cash book indicators over the same records', () => {
    const fiches = module5.exemples.map((e) => evaluerChampsCalcules(module5, e));
    const mois12 = moisGlissants({ annee: 2026, mois: 12 }, 12);
    const t = tresorerieMensuelle(module5, fiches, mois12);
    const somme = (k: 'encaissements' | 'decaissements') => t.reduce((s, m) => s + m[k], 0);
    const carte = (libelle: string) => module5.indicateurs.find((i) => i.libelle === libelle)!.formule(fiches);
    expect([somme('encaissements'), somme('decaissements')]).toEqual([carte('Encaissements'), carte('Décaissements')]);
    expect(somme('encaissements')).toBeGreaterThan(0);
  });
});

describe('baseFiches', () => {
  it.each([
    ['real records only', [{ a: 1 }, { a: 2 }], 2, false],
    ['samples alone are taken, as samples', [{ est_exemple: true }, { est_exemple: true }], 2, true],
    ['real records leave the samples out', [{ est_exemple: true }, { a: 1 }], 1, false],
    ['practice records never count', [{ est_formation: true }, { est_exemple: true }], 1, true],
    ['nothing', [], 0, false],
  ])('%s', (_, fiches, nombre, exemples) => {
    const b = baseFiches(fiches);
    expect([b.valeurs.length, b.exemples]).toEqual([nombre, exemples]);
  });
});

describe('creancesParClient', () => {
  const campagne = (nom_client: unknown, quantite: number, prix_unitaire: number, montant_verse: number, statut = 'Création en cours') =>
    evaluerChampsCalcules(module1, { nom_client, quantite, prix_unitaire, montant_verse, statut });

  it('adds up a client with several campaigns, its spellings by case and spaces as one', () => {
    const fiches = [
      campagne('Boutique Awa', 2, 100000, 50000),
      campagne('  boutique  AWA ', 1, 60000, 0),
      campagne('Boutique Awa', 1, 10000, 10000),
      campagne('Pharmacie du Lac', 1, 120000, 0),
    ];
    expect(creancesParClient(module1, fiches)).toEqual([
      { client: 'Boutique Awa', reste: 210000, campagnes: 2 },
      { client: 'Pharmacie du Lac', reste: 120000, campagnes: 1 },
    ]);
  });

  it('keeps the top ones only, leaves out cancelled campaigns and amounts not due, and names an unnamed client', () => {
    const fiches = [
      ...['A', 'B', 'C', 'D', 'E', 'F'].map((n, i) => campagne(n, 1, (i + 1) * 1000, 0)),
      campagne('G', 1, 999999, 0, 'Annulée'),
      campagne('H', 1, 1000, 5000),
      { nom_client: 'I', reste_a_payer: -300 },
      campagne('', 1, 500, 0),
    ];
    expect(creancesParClient(module1, fiches, 5).map((c) => [c.client, c.reste])).toEqual([
      ['F', 6000],
      ['E', 5000],
      ['D', 4000],
      ['C', 3000],
      ['B', 2000],
    ]);
    expect(creancesParClient(module1, fiches, 10).at(-1)).toEqual({ client: 'Client non renseigné', reste: 500, campagnes: 1 });
  });
});

describe('parStatut', () => {
  it('lists every option in order, then statuses from elsewhere and records without one', () => {
    const fiches = [{ statut: 'En diffusion / Terrain' }, { statut: 'En diffusion / Terrain' }, { statut: 'Annulée' }, {}, { statut: ' ' }, 42];
    expect(parStatut(module1, fiches)).toEqual([
      { statut: 'Brief reçu / Devis', nombre: 0 },
      { statut: 'Création en cours', nombre: 0 },
      { statut: 'En diffusion / Terrain', nombre: 2 },
      { statut: 'Livrée & Soldée', nombre: 0 },
      { statut: 'Annulée', nombre: 1 },
      { statut: SANS_STATUT, nombre: 2 },
    ]);
  });
});

describe('alertesStock', () => {
  it('lists the supports the stock indicator counts, the shortest first', () => {
    const fiches = [
      { code_support: 'S1', designation: 'Roll-up', quantite_stock: 5, seuil_alerte: 5 },
      { code_support: 'S2', designation: 'Bâche', quantite_stock: 14, seuil_alerte: 5, statut: 'Stock bas à commander' },
      { code_support: 'S3', designation: 'Flyers', quantite_stock: 0, seuil_alerte: 200 },
      { code_support: 'S4', designation: 'Tente', quantite_stock: 9, seuil_alerte: 2, statut: 'Stock bas' },
      { code_support: 'S5', designation: 'T-shirts', quantite_stock: '', seuil_alerte: '' },
    ];
    expect(alertesStock(fiches).map((a) => a.code)).toEqual(['S3', 'S1', 'S5', 'S4']);
    expect(alertesStock(fiches)).toHaveLength(module3.indicateurs.find((i) => i.libelle === 'Articles en alerte stock')!.formule(fiches));
  });
});

describe('campagnesLivrees', () => {
  it('takes the delivered campaigns whose delivery date falls in the month', () => {
    const fiches = [
      { numero_dossier: 'A', statut: 'Livrée & Soldée', date_livraison: '30/11/2026' },
      { numero_dossier: 'B', statut: 'Livrée & Soldée', date_livraison: '01/12/2026' },
      { numero_dossier: 'C', statut: 'En diffusion / Terrain', date_livraison: '02/12/2026' },
    ];
    expect(campagnesLivrees(fiches, { annee: 2026, mois: 12 }).map((f) => f.numero_dossier)).toEqual(['B']);
  });
});
