import { describe, expect, it } from 'vitest';
import { CATALOGUE, type DefinitionModule } from '../catalogue';
import { champNomTelephone, colonnesTelephone, ligneTotauxTelephone, titreCourtColonne, totauxTelephone, type ColonneTelephone } from './liste-telephone';

const resume = (colonnes: ColonneTelephone[]) =>
  colonnes.map((c) => `${c.cle}|${c.titre}|${c.alignement}${c.estMontant ? '|money' : ''}`);

describe('phone list columns', () => {
  it('chooses three columns per module', () => {
    expect(CATALOGUE.map((m) => resume(colonnesTelephone(m)))).toEqual([
      ['numero_dossier|Réf.|left', 'date_commande|Date|center', 'montant_total|Total facture|right|money'],
      ['code_offre|Code offre|left', 'intitule_offre|Prestation|left', 'prix_unitaire|Tarif client|right|money'],
      ['code_support|Code support|left', 'designation|Support|left', 'prix_unitaire|Coût unitaire|right|money'],
      ['code_contact|Code contact|left', 'nom_complet|Entreprise|left', 'statut|Statut|center'],
      ['numero_piece|Réf.|left', 'date_operation|Date|center', 'montant|Montant|right|money'],
    ]);
  });

  const base = CATALOGUE[0]!;
  const avecColonnes = (colonnes: string[]): DefinitionModule => ({ ...base, colonnes });

  it.each<[string, string[], number, string[]]>([
    [
      'the money column is added when places remain',
      ['numero_dossier', 'montant_total'],
      3,
      ['numero_dossier', 'montant_total'],
    ],
    [
      'money and status share the places left after the reference',
      ['numero_dossier', 'nom_client', 'statut', 'date_commande', 'prix_unitaire'],
      3,
      ['numero_dossier', 'prix_unitaire', 'statut'],
    ],
    [
      'with fewer than 2 chosen, money is added rather than replacing the reference',
      ['numero_dossier', 'statut', 'quantite', 'montant_verse'],
      2,
      ['numero_dossier', 'montant_verse'],
    ],
    ['a status first column is not repeated', ['statut', 'nom_client', 'quantite'], 3, ['statut', 'nom_client', 'quantite']],
    ['the reference column is never the money column', ['prix_unitaire', 'nom_client', 'quantite'], 3, ['prix_unitaire', 'nom_client', 'quantite']],
    ['more places than candidates', ['numero_dossier', 'nom_client'], 4, ['numero_dossier', 'nom_client']],
    ['an unknown column is kept as text', ['inconnue', 'nom_client'], 3, ['inconnue', 'nom_client']],
    ['no columns', [], 3, []],
  ])('%s', (_, colonnes, nombre, attendu) => {
    expect(colonnesTelephone(avecColonnes(colonnes), nombre).map((c) => c.cle)).toEqual(attendu);
  });

  it('aligns whole numbers right and dates and statuses in the centre', () => {
    const colonnes = colonnesTelephone(avecColonnes(['nom_client', 'quantite', 'date_livraison']), 3);
    expect(colonnes.map((c) => [c.type, c.alignement])).toEqual([
      ['texte', 'left'],
      ['entier', 'right'],
      ['date', 'center'],
    ]);
  });
});

describe('short column titles', () => {
  it.each([
    ['Numéro de série', 'Réf.'],
    ['numero client', 'Réf.'],
    ['Pièce N° 4', 'Réf.'],
    ['Catégorie client', 'Cat.'],
    ['STATUT paiement', 'Statut'],
    ['Date de naissance', 'Date'],
    ['Solde dû', 'Solde'],
    ['Montant HT', 'Montant'],
    ['Prix (TTC) public', 'Prix'],
    ['Total facture (FCFA)', 'Total facture'],
    ['Quantité livrée', 'Quantité'],
    ['Ab cdefghijklmnop', 'Ab cdefghijk'],
    ['Téléphonemobileperso principal', 'Téléphonemob'],
  ])('%s → %s', (libelle, titre) => expect(titreCourtColonne(libelle)).toBe(titre));
});

describe('phone list totals', () => {
  const colonnes = colonnesTelephone(CATALOGUE[0]!);

  it('sums the money columns, missing as 0, unreadable skipped, to two decimals', () => {
    const fiches = [
      { montant_total: 350000 },
      { montant_total: '255000' },
      { montant_total: 0.1 },
      { montant_total: 0.2 },
      { montant_total: 'abc' },
      { montant_total: null },
      {},
      null,
      'pas une fiche',
      { montant_total: Number.NaN },
    ];
    expect(totauxTelephone(fiches, colonnes)).toEqual({ montant_total: 605000.3 });
  });

  it('gives nothing for an empty list or when no column is money', () => {
    expect(totauxTelephone([], colonnes)).toBeNull();
    expect(totauxTelephone([{ nom_complet: 'A' }], colonnesTelephone(CATALOGUE[3]!))).toBeNull();
    expect(totauxTelephone('pas une liste' as unknown as unknown[], colonnes)).toBeNull();
  });
});

describe('phone totals row', () => {
  const m1 = CATALOGUE[0]!;
  const m5 = CATALOGUE[4]!;
  const operation = (type_operation: string, montant: number, statut = 'Validée') => ({ type_operation, montant, statut });

  it('labels a plain sum "Total (n)"', () => {
    expect(ligneTotauxTelephone(m1, [{ montant_total: 350000 }, { montant_total: 1 }], colonnesTelephone(m1))).toEqual({
      libelle: 'Total (2)',
      montants: { montant_total: 350001 },
    });
  });

  it.each<[string, unknown[], string, number]>([
    [
      'receipts less spending, not their sum',
      [operation('Encaissement client (Campagne / Devis)', 210000), operation('Abonnement gestion page Facebook', 255000), operation('Achat impression / bâches / flyers', 58000)],
      'Solde (3)',
      407000,
    ],
    ['a negative balance', [operation('Cachet animateurs / graphistes', 0.1), operation('Abonnement gestion page Facebook', 0.05)], 'Solde (2)', -0.05],
    [
      'a cancelled operation is listed and counted but moves nothing',
      [operation('Encaissement client (Campagne / Devis)', 1000), operation('Boost publicitaire & loyer bureau', 900, 'Annulée')],
      'Solde (2)',
      1000,
    ],
  ])('a cash book shows the balance: %s', (_, fiches, libelle, solde) => {
    expect(ligneTotauxTelephone(m5, fiches, colonnesTelephone(m5))).toEqual({ libelle, montants: { montant: solde } });
  });

  it('has no row for an empty list', () => {
    expect(ligneTotauxTelephone(m5, [], colonnesTelephone(m5))).toBeNull();
  });
});

describe('business name under the reference', () => {
  it('names the field per module, unless a column already shows it', () => {
    expect(CATALOGUE.map((m) => champNomTelephone(m, colonnesTelephone(m)) ?? null)).toEqual([
      'nom_client',
      null, // "Prestation" is the second column
      null, // "Support" is the second column
      null, // "Entreprise" is the second column
      'libelle_operation',
    ]);
  });

  it('names nothing when the module names no field, or one it does not have', () => {
    const m1 = CATALOGUE[0]!;
    expect(champNomTelephone({ ...m1, champNom: undefined }, colonnesTelephone(m1))).toBeUndefined();
    expect(champNomTelephone({ ...m1, champNom: 'inconnu' }, colonnesTelephone(m1))).toBeUndefined();
  });
});
