import { describe, expect, it } from 'vitest';
import { CATALOGUE } from '../catalogue';
import { alignementParDefaut } from './alignement';

describe('default column alignment', () => {
  it.each([
    // numbers right
    ['reste_a_payer', 'calcule', 'right'],
    ['montant_total', 'calcule', 'right'],
    ['marge_nette', 'calcule', 'right'],
    ['prix_unitaire', 'montant', 'right'],
    ['quantite_stock', 'entier', 'right'],
    ['seuil_alerte', 'entier', 'right'],
    ['taux', 'decimal', 'right'],
    ['frais_scolaires', 'texte', 'right'],
    ['Montant_Verse', 'select', 'right'],
    // centred
    ['date_commande', 'date', 'center'],
    ['statut', 'statut', 'center'],
    ['numero_dossier', 'texte', 'center'],
    ['code_offre', 'texte', 'center'],
    ['reference_dossier', 'texte', 'center'],
    ['id', 'texte', 'center'],
    ['id_client', 'texte', 'center'],
    ['etat_materiel', 'texte', 'center'],
    ['derniere_date_visite', 'texte', 'center'],
    ['  Matricule', 'texte', 'center'],
    // left
    ['nom_client', 'texte', 'left'],
    ['type_prestation', 'select', 'left'],
    ['idee', 'texte', 'left'],
    ['observations', 'textarea', 'left'],
    // a computed key is numeric only through the computed-field words
    ['code_calcule', 'calcule', 'center'],
    ['salaire_calcule', 'calcule', 'left'],
    ['marge_unitaire', 'calcule', 'left'],
  ])('%s (%s) aligns %s', (cle, type, attendu) => {
    expect(alignementParDefaut(cle, type)).toBe(attendu);
  });

  it('gives the catalogue list columns their expected sides', () => {
    const alignements = Object.fromEntries(
      CATALOGUE.flatMap((m) => m.colonnes.map((cle) => [`${m.id}.${cle}`, alignementParDefaut(cle, m.champs.find((c) => c.cle === cle)!.type)])),
    );
    expect(alignements).toMatchObject({
      'module1.numero_dossier': 'center',
      'module1.date_commande': 'center',
      'module1.nom_client': 'left',
      'module1.montant_total': 'right',
      'module2.cout_revient': 'right',
      'module4.telephone': 'left',
      'module4.statut': 'center',
      'module5.montant': 'right',
      'module5.mode_paiement': 'left',
    });
  });
});
