import { describe, expect, it } from 'vitest';
import { champParCle, module5, montantSigne, sensOperation, soldeCaisse, totauxCaisse, type MouvementsCaisse } from '.';

const mouvements: MouvementsCaisse = module5.mouvements!;

const operation = (type_operation: unknown, montant: unknown, statut: unknown = 'Validée') => ({ type_operation, montant, statut });

describe('direction of each operation type', () => {
  it.each([
    ['Encaissement client (Campagne / Devis)', 'entree'],
    ['Abonnement gestion page Facebook', 'entree'],
    ['Achat impression / bâches / flyers', 'sortie'],
    ['Cachet animateurs / graphistes', 'sortie'],
    ['Boost publicitaire & loyer bureau', 'sortie'],
  ])('%s brings money %s', (type, sens) => {
    expect(sensOperation(mouvements, { type_operation: type })).toBe(sens);
  });

  it('gives a direction to every option of the form, and to nothing else', () => {
    expect(Object.keys(mouvements.sens)).toEqual(champParCle(module5, mouvements.champType)!.options);
  });

  it.each([
    ['a type outside the options (an import)', 'Remboursement'],
    ['another spelling of a known type', 'encaissement client (campagne / devis)'],
    ['an empty type', ''],
    ['a number', 42],
    ['no type at all', undefined],
    ['a name inherited from every object', 'toString'],
  ])('%s has no direction', (_, type) => {
    expect(sensOperation(mouvements, { type_operation: type })).toBeNull();
    expect(montantSigne(mouvements, { type_operation: type, montant: 1000 })).toBe(0);
  });

  it('signs the amount by the direction', () => {
    expect(montantSigne(mouvements, operation('Abonnement gestion page Facebook', 255000))).toBe(255000);
    expect(montantSigne(mouvements, operation('Cachet animateurs / graphistes', '58000'))).toBe(-58000);
  });
});

describe('money in, money out and balance', () => {
  const entree = 'Encaissement client (Campagne / Devis)';
  const sortie = 'Achat impression / bâches / flyers';

  it.each<[string, unknown[], [number, number, number]]>([
    ['nothing', [], [0, 0, 0]],
    [
      'the sample cash book: two receipts and one print purchase',
      [operation(entree, 210000), operation('Abonnement gestion page Facebook', 255000, 'Clôturée'), operation(sortie, 58000)],
      [465000, 58000, 407000],
    ],
    ['spending more than received gives a negative balance', [operation(entree, 10000), operation(sortie, 25000)], [10000, 25000, -15000]],
    [
      'a cancelled operation counts neither way',
      [operation(entree, 100000), operation(entree, 40000, 'Annulée'), operation(sortie, 30000, 'Annulée')],
      [100000, 0, 100000],
    ],
    ['only the exact status "Annulée" cancels', [operation(sortie, 5000, 'annulée')], [0, 5000, -5000]],
    ['statuses "En attente justificatif" and "Clôturée" count', [operation(entree, 7, 'En attente justificatif'), operation(sortie, 3, 'Clôturée')], [7, 3, 4]],
    ['an operation of unknown type is left out', [operation('Remboursement', 9000), operation(entree, 1000)], [1000, 0, 1000]],
    [
      'amounts as text, empty or unreadable',
      [operation(entree, '1500'), operation(entree, ''), operation(sortie, 'abc'), operation(sortie, null), operation(sortie, ' 500 ')],
      [1500, 500, 1000],
    ],
    ['entries that are not records', [null, 'fiche', 12, [operation(entree, 5)], operation(entree, 5)], [5, 0, 5]],
  ])('%s', (_, fiches, [encaissements, decaissements, solde]) => {
    expect(totauxCaisse(mouvements, fiches)).toEqual({ encaissements, decaissements, solde });
    expect(soldeCaisse(mouvements, fiches)).toBe(solde);
  });

  it('gives zeros for a value that is not a list', () => {
    expect(totauxCaisse(mouvements, 'pas une liste' as unknown as unknown[])).toEqual({ encaissements: 0, decaissements: 0, solde: 0 });
  });
});
