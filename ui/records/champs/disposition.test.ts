import { describe, expect, it } from 'vitest';
import type { DefinitionChamp, TypeChamp } from '../catalogue/types';
import {
  appariementTelephone,
  compatibleDemiColonne,
  dispositionFormulaire,
  pourcentagesLigne,
  profilLargeur,
  type ProfilLargeur,
} from './disposition';

const champ = (cle: string, type: TypeChamp, extra: Partial<DefinitionChamp> = {}): DefinitionChamp => ({
  cle,
  libelle: extra.libelle ?? cle.replace(/_/g, ' '),
  type,
  ...extra,
});

describe('width profile', () => {
  it.each<[DefinitionChamp, ProfilLargeur]>([
    [champ('observations', 'texte'), 'pleine_largeur'],
    [champ('consignes_pose', 'texte'), 'pleine_largeur'],
    [champ('resume', 'textarea'), 'pleine_largeur'],
    [champ('seuil_mini', 'entier'), 'compact'],
    [champ('nb_visuels', 'texte'), 'compact'],
    [champ('nombre_passages', 'texte'), 'compact'],
    [champ('taux_remise', 'montant'), 'compact'],
    [champ('duree_jours', 'entier'), 'compact'],
    [champ('annee', 'entier'), 'genereux'],
    [champ('annee', 'entier', { court: true }), 'modere'],
    [champ('montant_acompte', 'entier'), 'genereux'],
    [champ('surface', 'entier', { court: true }), 'modere'],
    [champ('frais', 'montant'), 'modere'],
    [champ('echeance', 'date'), 'modere'],
    [champ('marge', 'calcule'), 'modere'],
    [champ('etat', 'statut'), 'modere'],
    [champ('matricule', 'texte'), 'modere'],
    [champ('ref_client', 'texte'), 'modere'],
    [champ('numerotation', 'texte'), 'genereux'],
    [champ('canal', 'select', { options: ['Radio', 'Télévision'] }), 'modere'],
    [champ('canal', 'select', { options: ['Radio', 'Télévision et affichage urbain'] }), 'genereux'],
    [champ('service_demandeur', 'select', { options: ['A'] }), 'genereux'],
    [champ('categorie', 'select', { options: ['A'] }), 'genereux'],
    [champ('nom_contact', 'texte'), 'etendu'],
    [champ('libelle', 'texte', { court: true }), 'etendu'],
    [champ('adresse_livraison', 'texte', { court: true }), 'genereux'],
    [champ('ville', 'texte'), 'modere'],
    [champ('email_contact', 'texte'), 'modere'],
    [champ('format_affiche', 'texte', { court: true }), 'modere'],
    [champ('format_affiche', 'texte'), 'genereux'],
  ])('$cle ($type) → %s', (c, profil) => {
    const poids = { pleine_largeur: 100, compact: 10, modere: 20, genereux: 30, etendu: 40 }[profil];
    expect(profilLargeur(c)).toEqual({ profil, poidsBase: poids });
  });
});

describe('row percentages', () => {
  it.each<[number[], number[]]>([
    [[40], [100]],
    [[100], [100]],
    [[30, 40, 10, 20], [30, 40, 10, 20]],
    [[20, 20, 20], [34, 33, 33]],
    [[20, 20, 30], [29, 28, 43]],
    [[20, 40, 30], [22, 45, 33]],
    [[40, 40, 30], [37, 36, 27]],
    [[10, 20, 20, 20], [14, 29, 29, 28]],
    // Ties on the fraction go to the heavier field first.
    [[7, 10, 13], [23, 33, 44]],
    // Floors at 10 push the sum above 100: points come back from the largest.
    [[1, 50, 50], [10, 45, 45]],
    [[0, 0], [50, 50]],
  ])('%j → %j', (poids, attendu) => {
    expect(pourcentagesLigne(poids)).toEqual(attendu);
  });
});

describe('row packing', () => {
  const disposition = (champs: DefinitionChamp[]) =>
    Object.fromEntries(
      Object.entries(dispositionFormulaire(champs)).map(([cle, e]) => [cle, `${e.ligneIndex}:${e.pourcentage}`]),
    );

  it('a lone small field joins the previous row when it stays within 115', () => {
    expect(disposition([champ('nom_a', 'texte'), champ('nom_b', 'texte'), champ('adresse', 'texte')])).toEqual({
      nom_a: '0:37',
      nom_b: '0:36',
      adresse: '0:27',
    });
  });

  it('a lone field borrows the last field of a full previous row', () => {
    const dates = ['d1', 'd2', 'd3', 'd4', 'd5'].map((c) => champ(c, 'date'));
    expect(disposition(dates)).toEqual({ d1: '0:34', d2: '0:33', d3: '0:33', d4: '1:50', d5: '1:50' });
  });

  it('a field after a full-width one stays alone; a full-width field closes the row', () => {
    expect(
      disposition([champ('d1', 'date'), champ('notes', 'textarea'), champ('d2', 'date'), champ('resume', 'textarea')]),
    ).toEqual({ d1: '0:100', notes: '1:100', d2: '2:100', resume: '3:100' });
  });

  it('a lone heavy field is left alone', () => {
    expect(disposition([champ('d1', 'date'), champ('d2', 'date'), champ('nom', 'texte'), champ('nom_b', 'texte')])).toEqual({
      d1: '0:25',
      d2: '0:25',
      nom: '0:50',
      nom_b: '1:100',
    });
  });

  it('an empty form has no entries', () => {
    expect(dispositionFormulaire([])).toEqual({});
  });
});

describe('phone pairing', () => {
  it.each<[string, DefinitionChamp[], string]>([
    ['two neighbours pair, a third waits and ends full', [champ('d1', 'date'), champ('d2', 'date'), champ('d3', 'date')], 'half half full'],
    ['a wide field breaks the pair', [champ('d1', 'date'), champ('notes', 'textarea'), champ('d2', 'date')], 'full full full'],
    ['a short text pairs, a long one does not', [champ('ville', 'texte', { court: true }), champ('zone', 'texte', { court: true }), champ('nom', 'texte')], 'half half full'],
    [
      'a drop-down pairs only with options of at most 20 characters',
      [
        champ('a', 'select', { options: ['12345678901234567890'] }),
        champ('b', 'statut'),
        champ('c', 'select', { options: ['123456789012345678901'] }),
        champ('d', 'statut'),
      ],
      'half half full full',
    ],
    ['a label wider than 8.6 em stays full', [champ('m', 'montant', { libelle: 'Montant HT' }), champ('d', 'date')], 'full full'],
  ])('%s', (_, champs, attendu) => {
    const resultat = appariementTelephone(champs, 'FCFA');
    expect(champs.map((c) => resultat[c.cle]).join(' ')).toBe(attendu);
  });

  it.each<[string, number, boolean]>([
    // "Montant (FCFA) *" is 8.56 em; one more narrow character passes 8.6.
    ['Montant', 8.56, true],
    ['Montant.', 8.88, false],
  ])('half-column limit: %s', (libelle, _em, attendu) => {
    expect(compatibleDemiColonne(champ('montant', 'montant', { libelle, obligatoire: true }), 'FCFA')).toBe(attendu);
  });
});
