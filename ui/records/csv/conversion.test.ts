import { describe, expect, it } from 'vitest';
import { CATALOGUE, evaluerChampsCalcules, module1, module2, module3, type DefinitionModule } from '../catalogue';
import { associerColonnes, completerFicheImportee, ErreurCsv, lireCelluleNombre, lireLignesCsv, texteCsv, valeursDepuisCellules } from '.';

const MAINTENANT = new Date(2026, 11, 1, 10, 30, 0, 4821);

/** Export then read back and complete, as the import does before writing. */
function allerRetour(module: DefinitionModule, fiches: readonly Record<string, unknown>[]) {
  const lecture = lireLignesCsv(module, texteCsv(module, fiches));
  if (lecture.vide) throw new Error('aucune ligne relue');
  return lecture.lignes.map((v) => completerFicheImportee(module, v, MAINTENANT));
}

const champsSeuls = (module: DefinitionModule, fiche: Record<string, unknown>) =>
  Object.fromEntries(module.champs.map((c) => [c.cle, fiche[c.cle]]));

describe('number cells', () => {
  it.each([
    ['25000', 25000],
    ['25 000', 25000],
    ['25\u00A0000', 25000],
    ['25\u202F000', 25000],
    ['2,5', 2.5],
    ['2.5', 2.5],
    ['-5 000', -5000],
    ['1,2,3', 0],
    ['25 000 FCFA', 0],
    ['abc', 0],
    ['Infinity', 0],
    ['', 0],
  ])('%j reads as %d', (cellule, n) => {
    expect(lireCelluleNombre(cellule)).toBe(n);
  });
});

describe('values of a data line', () => {
  const colonnes = associerColonnes(module1, ['Unités / Mois', 'Prix unitaire', 'Client / PME', 'inconnue', 'Total facture', 'Date commande']);

  it('reads numbers by field type, keeps text as it is and removes formula protection', () => {
    expect(valeursDepuisCellules(colonnes, ['2,5', '25 000', "'=1+1", 'ignorée', '999', '31/02/2026'])).toEqual({
      est_exemple: false,
      quantite: 2.5,
      prix_unitaire: 25000,
      nom_client: '=1+1',
      montant_total: '999',
      date_commande: '31/02/2026',
    });
  });

  it('leaves out the columns a short line lacks', () => {
    expect(valeursDepuisCellules(colonnes, ['3'])).toEqual({ est_exemple: false, quantite: 3 });
  });
});

describe('completing an imported record', () => {
  it('fills generated numbers and dates, recomputes totals, leaves other empty fields empty', () => {
    const fiche = completerFicheImportee(module1, { est_exemple: false, quantite: 2, prix_unitaire: 1000, montant_total: 5, statut: '', numero_dossier: '' }, MAINTENANT);
    expect(fiche).toEqual({
      est_exemple: false,
      numero_dossier: 'DOS-2026-' + String(MAINTENANT.getTime() % 10000).padStart(4, '0'),
      date_commande: '01/12/2026',
      date_livraison: '01/12/2026',
      quantite: 2,
      prix_unitaire: 1000,
      montant_total: 2000,
      reste_a_payer: 2000,
      statut: '',
    });
  });

  it('keeps values the file gives, negative amounts included', () => {
    const fiche = completerFicheImportee(module2, { code_offre: 'TRF-9', prix_unitaire: 100, cout_revient: 250 }, MAINTENANT);
    expect(fiche).toMatchObject({ code_offre: 'TRF-9', marge_unitaire: -150 });
    expect(completerFicheImportee(module3, { date_controle: 'bientôt' }, MAINTENANT).date_controle).toBe('bientôt');
  });
});

describe('reading a whole file', () => {
  it.each([
    ['an empty file', ''],
    ['a byte order mark alone', '\uFEFF'],
    ['a header alone', '\uFEFFClient / PME;Prix unitaire\r\n'],
    ['a header and blank lines', 'Client / PME;Prix unitaire\n  \n\t\n'],
  ])('finds no data in %s', (_, texte) => {
    expect(lireLignesCsv(module1, texte)).toEqual({ vide: true });
  });

  it.each([
    ['no column known', 'Nom;Adresse\nA;B'],
    ['quotes left open', 'Client / PME;Prix unitaire\n"Étoile;100\nAutre;200'],
  ])('refuses a file with %s', (_, texte) => {
    expect(() => lireLignesCsv(module1, texte)).toThrow(ErreurCsv);
  });

  it('reads a comma-separated file with unknown columns ignored', () => {
    const texte = 'prix_unitaire,Colonne libre,CLIENT / PME\r\n"25 000",x,"Lomba, Hervé"\n12,y';
    expect(lireLignesCsv(module1, texte)).toEqual({
      vide: false,
      lignes: [
        { est_exemple: false, prix_unitaire: 25000, nom_client: 'Lomba, Hervé' },
        { est_exemple: false, prix_unitaire: 12 },
      ],
    });
  });
});

describe('export then import', () => {
  it.each(CATALOGUE.map((m) => [m.id, m] as const))('gives back the samples of %s', (_, module) => {
    const fiches = module.exemples.map((e) => evaluerChampsCalcules(module, e));
    expect(allerRetour(module, fiches).map((f) => champsSeuls(module, f))).toEqual(fiches.map((f) => champsSeuls(module, f)));
  });

  it('gives back hostile, quoted and multi-line texts unchanged', () => {
    const textes = [
      '=HYPERLINK("http://exemple.test";"Voir")',
      '+242 06 000 11 22',
      '-25 % sur la 2e bâche',
      '@SOMME(A1:A9)',
      '\tTabulation',
      "'=déjà protégé",
      'Virgule, point-virgule ; "guillemets"',
      'Ligne 1\nLigne 2\r\n\r\nLigne 4',
    ];
    const fiches = textes.map((t, i) => ({ numero_dossier: `N-${i}`, nom_client: t, observations: t, quantite: -1, prix_unitaire: 0 }));
    const relues = allerRetour(module1, fiches);
    // Exact, the protected leading tab included (trimming happens outside the apostrophe).
    expect(relues.map((f) => f.nom_client)).toEqual(textes);
    expect(relues.map((f) => f.observations)).toEqual(textes);
    expect(relues.map((f) => f.quantite)).toEqual(textes.map(() => -1));
  });
});
