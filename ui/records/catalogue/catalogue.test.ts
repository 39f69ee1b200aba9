import { describe, expect, it } from 'vitest';
import {
  CATALOGUE,
  champParCle,
  champStatut,
  dateDuJour,
  evaluerChampsCalcules,
  moduleParId,
  moduleParTable,
  numeroGenere,
  type DefinitionModule,
} from '.';

describe('catalogue structure', () => {
  it('lists the five modules in order with their stores', () => {
    expect(CATALOGUE.map((m) => [m.id, m.table, m.icone])).toEqual([
      ['module1', 'campagnes_comm', 'document'],
      ['module2', 'tarifs_comm', 'document'],
      ['module3', 'stocks_supports', 'document'],
      ['module4', 'clients_prestataires', 'document'],
      ['module5', 'caisse_agence', 'banque'],
    ]);
  });

  it('finds a module by id or store, and nothing for an unknown one', () => {
    expect(moduleParId('module3')?.nomCourt).toBe('Supports & Stocks');
    expect(moduleParTable('caisse_agence')?.id).toBe('module5');
    expect(moduleParId('module6')).toBeUndefined();
    expect(moduleParId('')).toBeUndefined();
    expect(moduleParTable('campagnes')).toBeUndefined();
  });

  describe.each(CATALOGUE.map((m) => [m.id, m] as const))('%s', (_, module) => {
    it('has unique snake_case keys, one status field and options on every list', () => {
      const cles = module.champs.map((c) => c.cle);
      expect(new Set(cles).size).toBe(cles.length);
      for (const c of module.champs) {
        expect(c.cle).toMatch(/^[a-z][a-z0-9_]*$/);
        if (c.type === 'select' || c.type === 'statut') expect(c.options?.length, c.cle).toBeGreaterThan(0);
        if (c.type === 'calcule') expect(typeof c.calcule, c.cle).toBe('function');
      }
      expect(module.champs.filter((c) => c.type === 'statut').map((c) => c.cle)).toEqual(['statut']);
      expect(champStatut(module)?.cle).toBe('statut');
    });

    it('lists, sorts and documents by its own fields', () => {
      for (const cle of module.colonnes) expect(champParCle(module, cle), cle).toBeDefined();
      expect(champParCle(module, module.triDefaut.colonne)).toBeDefined();
      expect(module.documents[0]?.nom).toMatch(/ A4$/);
    });

    it('names its records, moves its cash and suggests names by fields that exist', () => {
      if (module.champNom) expect(champParCle(module, module.champNom)?.type).toBe('texte');
      if (module.mouvements) {
        expect(champParCle(module, module.mouvements.champType)?.type).toBe('select');
        expect(champParCle(module, module.mouvements.champMontant)?.type).toBe('montant');
      }
      for (const c of module.champs.filter((x) => x.suggestions)) {
        expect(c.type, c.cle).toBe('texte');
        for (const source of c.suggestions!) {
          const autre = moduleParTable(source.table);
          expect(autre, source.table).toBeDefined();
          expect(champParCle(autre!, source.cle)?.type, `${source.table}.${source.cle}`).toBe('texte');
        }
      }
    });

    it('has samples made of its own input fields with valid options and dates', () => {
      expect(module.exemples).toHaveLength(3);
      for (const exemple of module.exemples) {
        for (const [cle, valeur] of Object.entries(exemple)) {
          const champ = champParCle(module, cle);
          expect(champ, cle).toBeDefined();
          expect(champ!.type, cle).not.toBe('calcule');
          if (champ!.options) expect(champ!.options, cle).toContain(valeur);
          if (champ!.type === 'date') expect(valeur, cle).toMatch(/^\d{2}\/\d{2}\/\d{4}$/);
          if (champ!.type === 'entier' || champ!.type === 'montant') expect(typeof valeur, cle).toBe('number');
        }
        const requis = module.champs.filter((c) => c.obligatoire).map((c) => c.cle);
        for (const cle of requis) {
          const valeur = exemple[cle];
          expect(typeof valeur === 'number' || (typeof valeur === 'string' && valeur.trim() !== ''), cle).toBe(true);
        }
      }
    });

    it('gives every generated reference and date field a default', () => {
      const maintenant = new Date(2026, 10, 28, 9, 30);
      for (const c of module.champs.filter((c) => c.auto)) {
        const valeur = c.auto!(maintenant);
        if (c.type === 'date') expect(valeur).toBe('28/11/2026');
        else expect(valeur).toMatch(/^[A-Z]{3}-2026-0000$/);
      }
      expect(module.champs.filter((c) => c.type === 'date').every((c) => c.auto)).toBe(true);
    });
  });

  it('generates numbers with each module prefix', () => {
    const maintenant = new Date(2026, 0, 15);
    const prefixes = CATALOGUE.map((m) => m.champs[0]!.auto?.(maintenant).slice(0, 4));
    expect(prefixes).toEqual(['DOS-', 'TAR-', 'STO-', 'CLI-', 'CAI-']);
  });

  it('cross-references the first two cash entries to the first two campaigns', () => {
    const dossiers = moduleParId('module1')!.exemples.map((e) => e.numero_dossier);
    const references = moduleParId('module5')!.exemples.map((e) => e.reference_dossier);
    expect(references.slice(0, 2)).toEqual(dossiers.slice(0, 2));
  });
});

describe('generated numbers and today', () => {
  it.each<[Date, string, string]>([
    [new Date(2026, 5, 1, 12, 0, 4, 821), 'DOS-', 'DOS-2026-4821'],
    [new Date(2026, 0, 1, 0, 0, 10, 7), 'CAI-', 'CAI-2026-0007'],
    [new Date(2027, 11, 31, 23, 59, 0, 0), 'TAR-', 'TAR-2027-0000'],
  ])('%s with %s', (maintenant, prefixe, attendu) => {
    expect(numeroGenere(prefixe, maintenant)).toBe(attendu);
  });

  it.each<[Date, string]>([
    [new Date(2026, 0, 5), '05/01/2026'],
    [new Date(2026, 11, 31, 23, 59), '31/12/2026'],
    [new Date(999, 1, 3), '03/02/0999'],
  ])('today of %s is %s', (d, texte) => expect(dateDuJour(d)).toBe(texte));
});

describe('computed fields', () => {
  const m1 = moduleParId('module1')!;
  const m2 = moduleParId('module2')!;
  const m3 = moduleParId('module3')!;

  it.each<[string, Record<string, unknown>, number, number]>([
    ['a campaign with an advance', { quantite: 2, prix_unitaire: 175000, montant_verse: 210000 }, 350000, 140000],
    ['an advance above the total', { quantite: 1, prix_unitaire: 1000, montant_verse: 5000 }, 1000, 0],
    ['a negative quantity', { quantite: -3, prix_unitaire: 1000, montant_verse: 0 }, 0, 0],
    ['a negative advance', { quantite: 1, prix_unitaire: 1000, montant_verse: -500 }, 1000, 1500],
    ['amounts stored as text', { quantite: '3', prix_unitaire: ' 85000 ', montant_verse: '' }, 255000, 255000],
    ['unreadable amounts count as 0', { quantite: 'deux', prix_unitaire: null, montant_verse: {} }, 0, 0],
    ['an empty record', {}, 0, 0],
    ['an overflowing product', { quantite: 1e200, prix_unitaire: 1e200, montant_verse: 0 }, 0, 0],
  ])('module 1: %s', (_, valeurs, total, reste) => {
    expect(evaluerChampsCalcules(m1, valeurs)).toMatchObject({ montant_total: total, reste_a_payer: reste });
  });

  it.each<[Record<string, unknown>, number]>([
    [{ prix_unitaire: 120000, cout_revient: 32000 }, 88000],
    [{ prix_unitaire: 20000, cout_revient: 65000 }, -45000],
    [{ prix_unitaire: 50000 }, 50000],
    [{ prix_unitaire: 'n/a', cout_revient: 1000 }, -1000],
  ])('module 2 margin of %j is %s', (valeurs, marge) => {
    expect(evaluerChampsCalcules(m2, valeurs).marge_unitaire).toBe(marge);
  });

  it('module 3 stock value, never negative', () => {
    expect(evaluerChampsCalcules(m3, { quantite_stock: 14, prix_unitaire: 18500 }).valeur_stock).toBe(259000);
    expect(evaluerChampsCalcules(m3, { quantite_stock: -2, prix_unitaire: 18500 }).valeur_stock).toBe(0);
  });

  it('works on a copy, keeps other properties and replaces stale computed values', () => {
    const fiche = { id: 'a', quantite: 2, prix_unitaire: 10, montant_verse: 5, montant_total: 999, extra: true };
    const resultat = evaluerChampsCalcules(m1, fiche);
    expect(resultat).toEqual({ ...fiche, montant_total: 20, reste_a_payer: 15 });
    expect(fiche.montant_total).toBe(999);
  });

  it('treats a non-object as an empty record', () => {
    for (const entree of [null, undefined, 'texte', 42, [1, 2]]) {
      expect(evaluerChampsCalcules(m1, entree)).toEqual({ montant_total: 0, reste_a_payer: 0 });
    }
  });

  it('evaluates in field order, each formula seeing the computed values before it', () => {
    const chaine: DefinitionModule = {
      ...m1,
      champs: [
        { cle: 'b', libelle: 'B', type: 'calcule', calcule: (v) => Number(v.a ?? -1) * 10 },
        { cle: 'a', libelle: 'A', type: 'calcule', calcule: () => 1 },
        { cle: 'c', libelle: 'C', type: 'calcule', calcule: (v) => Number(v.a) + Number(v.b) },
      ],
    };
    expect(evaluerChampsCalcules(chaine, { a: 5 })).toEqual({ a: 1, b: 50, c: 51 });
  });

  it('evaluates the samples to their stored computed values', () => {
    const calcules = (m: DefinitionModule, cle: string) => m.exemples.map((e) => evaluerChampsCalcules(m, e)[cle]);
    expect(calcules(m1, 'montant_total')).toEqual([350000, 255000, 145000]);
    expect(calcules(m1, 'reste_a_payer')).toEqual([140000, 0, 0]);
    expect(calcules(m2, 'marge_unitaire')).toEqual([88000, 65000, 95000]);
    expect(calcules(m3, 'valeur_stock')).toEqual([259000, 143000, 570000]);
  });
});
