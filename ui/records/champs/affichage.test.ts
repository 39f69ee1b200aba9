import { describe, expect, it } from 'vitest';
import { CATALOGUE } from '../catalogue';
import { nomAffichageFiche } from './fiche';
import { paysParCode, PAYS } from './pays';
import { couleurStatut, type CouleurStatut } from './statut';

describe('status colour', () => {
  const catalogue: Record<string, CouleurStatut> = {
    'Catalogue actif': 'vert',
    'Actif / Régulier': 'vert',
    Validée: 'vert',
    'Création en cours': 'orange',
    'Stock bas à commander': 'orange',
    'En attente justificatif': 'orange',
  };

  it('gives the catalogue statuses their colours and leaves every other one blue', () => {
    for (const statut of CATALOGUE.flatMap((m) => m.champs.filter((c) => c.type === 'statut').flatMap((c) => c.options ?? []))) {
      expect(couleurStatut(statut), statut).toBe(catalogue[statut] ?? '');
    }
  });

  it.each<[unknown, CouleurStatut]>([
    ['Payée', 'vert'],
    ['EN SERVICE', 'vert'],
    ['Terminé', 'vert'],
    ['Confirmée', 'vert'],
    ['Planifiée', 'orange'],
    ['Au garage', 'orange'],
    ['Suivi client', 'orange'],
    ['Annulée', 'rouge'],
    ['Rejetée', 'rouge'],
    ['En retard', 'rouge'],
    ['Suspendu', 'rouge'],
    ['Archivée', 'gris'],
    // Earlier rules win: "valid" before "annul".
    ['Validation annulée', 'vert'],
    ['Retard en attente', 'orange'],
    ['', ''],
    [null, ''],
    [42, ''],
  ])('%j → %j', (statut, couleur) => expect(couleurStatut(statut)).toBe(couleur));
});

describe('record display name', () => {
  it.each<[string, unknown, string]>([
    ['the full name first', { nom_complet: ' Imprimerie ', designation: 'X', numero_dossier: 'D', id: 'i' }, 'Imprimerie'],
    ['then the designation', { nom_complet: '  ', designation: 'Roll-up', id: 'i' }, 'Roll-up'],
    ['then the file number', { numero_dossier: 'DOS-2026-0001', code_offre: 'T', id: 'i' }, 'DOS-2026-0001'],
    ['then the first reference-like key in record order', { reference_dossier: 'R-1', numero_piece: 'CAI-1', id: 'i' }, 'R-1'],
    ['skipping empty ones', { numero_piece: '', code_offre: 'TAR-1', id: 'i' }, 'TAR-1'],
    ['a numeric reference', { code_client: 17, id: 'i' }, '17'],
    ['else the id', { numero_piece: ' ', statut: 'Validée', id: 'ex-module5-1' }, 'ex-module5-1'],
    ['an object value is not a name', { nom_complet: { x: 1 }, id: 'i' }, 'i'],
    ['nothing at all', {}, ''],
    ['not a record', null, ''],
    ['not a record either', 'texte', ''],
  ])('%s', (_, fiche, attendu) => expect(nomAffichageFiche(fiche)).toBe(attendu));

  it('names the catalogue samples by their module reference', () => {
    const noms = CATALOGUE.map((m) => nomAffichageFiche(m.exemples[0]));
    expect(noms).toEqual([
      'YQZ-CMP-001',
      'TRF-YQZ-001',
      'Structure Roll-Up Aluminium 85 x 200 cm (avec housse)',
      'Supermarché Étoile Plus — Dir. Hervé Lomba',
      'CAI-YQZ-001',
    ]);
  });
});

describe('countries', () => {
  it('lists the thirteen countries in order with unique codes', () => {
    expect(PAYS.map((p) => p.code)).toEqual(['CM', 'CF', 'CG', 'GA', 'TD', 'BJ', 'BF', 'CI', 'ML', 'NE', 'SN', 'TG', 'CD']);
  });

  it.each<[unknown, string, string, string, string]>([
    ['CG', 'République du Congo', '+242', 'XAF', 'FCFA'],
    ['CD', 'République démocratique du Congo', '+243', 'CDF', 'CDF'],
    ['CI', "Côte d'Ivoire", '+225', 'XOF', 'FCFA'],
    ['SN', 'Sénégal', '+221', 'XOF', 'FCFA'],
    [' cm ', 'Cameroun', '+237', 'XAF', 'FCFA'],
    ['XX', 'République du Congo', '+242', 'XAF', 'FCFA'],
    ['', 'République du Congo', '+242', 'XAF', 'FCFA'],
    [null, 'République du Congo', '+242', 'XAF', 'FCFA'],
    [242, 'République du Congo', '+242', 'XAF', 'FCFA'],
  ])('%j → %s', (code, nom, indicatif, devise, deviseAffichee) => {
    expect(paysParCode(code)).toMatchObject({ nom, indicatif, devise, deviseAffichee });
  });
});
