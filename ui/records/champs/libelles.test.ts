import { describe, expect, it } from 'vitest';
import type { DefinitionChamp, TypeChamp } from '../catalogue/types';
import { hintChamp, largeurTexteEm, libelleCourt, libelleFormulaire, placeholderChamp } from './libelles';

const champ = (libelle: string, type: TypeChamp = 'texte', cle = 'libre', extra: Partial<DefinitionChamp> = {}): DefinitionChamp => ({
  cle,
  libelle,
  type,
  ...extra,
});

describe('short label', () => {
  it.each<[string, DefinitionChamp, string]>([
    ['24 characters with a comma are not cut at the comma (only at a word)', champ('Zone, quartier et repère'), 'Zone, quartier'],
    ['22 characters with a comma stay whole', champ('Zone, quartier, repère'), 'Zone, quartier, repère'],
    ['25 characters are cut at the comma', champ('Zones, quartier et repère'), 'Zones'],
    ['cut at a semicolon or colon too', champ('Contact principal : nom et fonction'), 'Contact principal'],
    ['parenthesised parts go', champ('Surface (m²) utile'), 'Surface utile'],
    ['long text is cut at a word within 22 characters', champ('Nom du responsable technique du site'), 'Nom du responsable'],
    ['a trailing stop word is dropped', champ('Responsable technique pour le site'), 'Responsable technique'],
    ['an elided stop word is dropped', champ("Montant final versé d' avance total"), 'Montant final versé'],
    ['a first long word is kept even past the limit', champ('Anticonstitutionnellement voté'), 'Anticonstitutionnellement'],
    ['first letter capitalised', champ('état du dossier'), 'État du dossier'],
    ['an empty label falls back to the key', champ('  ', 'texte', 'ville_client'), 'Ville_client'],
    ['only a parenthesis left falls back to the base label', champ('(Note interne)'), '(Note interne)'],
    ['repeated spaces collapse', champ('Nom   du   client'), 'Nom du client'],
  ])('%s', (_, c, attendu) => expect(libelleCourt(c, 'FCFA')).toBe(attendu));

  it.each<[string, DefinitionChamp, string, string]>([
    ['a catalogue currency in the label is replaced by the organisation one', champ('Prix (FCFA)', 'montant', 'prix'), 'CDF', 'Prix (CDF)'],
    ['any parenthesised currency code goes', champ('Frais ( usd )', 'montant', 'frais'), 'FCFA', 'Frais (FCFA)'],
    ['"F CFA" counts as a code', champ('Avance (F CFA)', 'montant', 'avance'), 'FCFA', 'Avance (FCFA)'],
    ['a computed field whose label mentions a currency is money', champ('Écart en XAF', 'calcule', 'ecart'), 'FCFA', 'Écart en XAF (FCFA)'],
    ['a computed money field with a percentage key is not', champ('Total moyen', 'calcule', 'total_moyenne'), 'FCFA', 'Total moyen'],
    ['a computed field with a money key is', champ('Arriérés', 'calcule', 'arriere_du'), 'CDF', 'Arriérés (CDF)'],
    ['a plain text field never is', champ('Montant en lettres', 'texte', 'montant_lettres'), 'FCFA', 'Montant en lettres'],
    ['no currency label given means FCFA', champ('Prix', 'montant', 'prix'), '', 'Prix (FCFA)'],
  ])('%s', (_, c, devise, attendu) => expect(libelleCourt(c, devise)).toBe(attendu));

  it('a required field shows " *" after its short label', () => {
    expect(libelleFormulaire(champ('Prix', 'montant', 'prix', { obligatoire: true }), 'FCFA')).toBe('Prix (FCFA) *');
    expect(libelleFormulaire(champ('Prix', 'montant', 'prix'), 'FCFA')).toBe('Prix (FCFA)');
  });
});

describe('label width estimate', () => {
  it.each([
    ['MW@#%', 4.6],
    ['AZÉÀÜ', 3.4],
    ['mw', 1.56],
    ["il1!.,;:'’|()[] ", 5.12],
    ['frtj-/', 2.52],
    ['aé°*', 2.24],
    ['', 0],
  ])('%j → %s em', (texte, em) => expect(largeurTexteEm(texte)).toBe(em));
});

describe('placeholder and hint', () => {
  it.each<[DefinitionChamp, string, string]>([
    [champ('Montant', 'montant', 'montant'), 'Ex. 25 000', 'Chiffres uniquement (espaces auto)'],
    [champ('Nombre', 'entier', 'nombre'), 'Ex. 1', 'Renseigner : nombre'],
    [champ('Portable', 'texte', 'tel_portable'), 'Ex. +242 06 123 45 67', 'Renseigner : portable'],
    [champ('Contacts', 'textarea', 'whatsapp_liste'), 'Ex. +242 06 123 45 67', 'Notes facultatives'],
    [champ('Notes', 'textarea', 'notes'), 'Précisions ou notes (facultatif)', 'Notes facultatives'],
    [champ('Échéance', 'date', 'echeance'), 'JJ/MM/AAAA', 'Renseigner : échéance'],
    [champ('Type', 'select', 'type', { options: ['A'] }), '', 'Choisir une option'],
    [champ('État', 'statut', 'etat', { options: ['A'] }), '', 'Choisir une option'],
    [champ('Total', 'calcule', 'total'), '', 'Calcul automatique en temps réel'],
    [champ('Ville (commune ou district)', 'texte', 'ville'), 'Saisir ville', 'Commune ou district'],
    [champ('Prix (FCFA)', 'montant', 'prix'), 'Ex. 25 000', 'Chiffres uniquement (espaces auto)'],
    [champ('Numéro (auto)', 'texte', 'numero'), 'Saisir numéro', 'Renseigner : numéro'],
    [champ('Solde (cdf)', 'calcule', 'solde'), '', 'Calcul automatique en temps réel'],
  ])('$cle ($type)', (c, placeholder, hint) => {
    expect(placeholderChamp(c, 'FCFA')).toBe(placeholder);
    expect(hintChamp(c, 'FCFA')).toBe(hint);
  });
});
