// Pure rules of the A4 documents: stored preferences, alignment resolution, document building,
// escaping and the PDF layout's own choices.
import { describe, expect, it } from 'vitest';
import { module1, module2 } from '../records/catalogue';
import type { DefinitionModule } from '../records/catalogue/types';
import { stockageEnPanne, stockageMemoire } from '../base/stockage-memoire.test-util';
import { structureParDefaut } from '../records/structure/structure';
import { colonnesEtat, construireDocument, construireFicheVierge } from './construction';
import { echapperHtml, imageSure } from './echappement';
import { CLE_ORIENTATIONS, lireOrientations, memoriserOrientation, orientationPour, retablirOrientations } from './orientations';
import { composerPdf, espacementVertical } from './pdf/composer';
import {
  avecCellule,
  avecColonne,
  avecDensite,
  CLE_PREFERENCES_TABLEAU,
  enregistrerPreferencesTableau,
  lirePreferencesTableau,
  nombrePersonnalisations,
  preferencesParDefaut,
  reinitialiserPreferencesTableau,
  resoudreAlignement,
} from './preferences-tableau';

const contexte = { structure: structureParDefaut(), maintenant: new Date(2026, 11, 14) };

describe('orientation preferences', () => {
  it.each([
    ['nothing stored', undefined, { fiche: 'portrait', liste: 'landscape', vierge: 'landscape' }],
    ['not JSON', '{oops', { fiche: 'portrait', liste: 'landscape', vierge: 'landscape' }],
    ['a bad fiche value keeps the others', '{"fiche":"diagonal","liste":"portrait","vierge":"portrait"}', { fiche: 'portrait', liste: 'portrait', vierge: 'portrait' }],
    ['an array', '["landscape"]', { fiche: 'portrait', liste: 'landscape', vierge: 'landscape' }],
  ])('%s', (_cas, stocke, attendu) => {
    const s = stockageMemoire(stocke === undefined ? {} : { [CLE_ORIENTATIONS]: stocke });
    expect(lireOrientations(s)).toMatchObject(attendu);
  });

  it('remembers a kind and the last choice; reset removes the key; storage failures are ignored', () => {
    const s = stockageMemoire();
    const r = memoriserOrientation('fiche', 'landscape', s);
    expect(r).toMatchObject({ fiche: 'landscape', derniere: 'landscape', liste: 'landscape' });
    expect(JSON.parse(s.contenu.get(CLE_ORIENTATIONS)!)).toMatchObject({ fiche: 'landscape', derniere: 'landscape' });
    expect(orientationPour('fiche', s)).toBe('landscape');
    expect(retablirOrientations(s).fiche).toBe('portrait');
    expect(s.contenu.has(CLE_ORIENTATIONS)).toBe(false);
    expect(memoriserOrientation('liste', 'portrait', stockageEnPanne).liste).toBe('portrait');
    expect(lireOrientations(stockageEnPanne).liste).toBe('landscape');
  });
});

describe('table preferences', () => {
  it('normalises what is read: bad density, partial triples, empty triples, hostile keys', () => {
    const stocke = {
      module1: {
        densiteGlobale: 'enorme',
        colonnes: { nom_client: { h: 'right', v: 'sideways', pad: 'confort' }, vide: { h: 'nowhere' } },
        cellules: JSON.parse('{"__proto__":{"h":"right"},"r1::nom_client":{"v":"top"},"constructor":{"h":"left"}}'),
      },
      module2: 'not an object',
    };
    const s = stockageMemoire({ [CLE_PREFERENCES_TABLEAU]: JSON.stringify(stocke) });
    const p = lirePreferencesTableau('module1', s);
    expect(p.densiteGlobale).toBe('normal');
    expect({ ...p.colonnes }).toEqual({ nom_client: { h: 'right', pad: 'confort' } });
    expect({ ...p.cellules }).toEqual({ 'r1::nom_client': { v: 'top' } });
    expect(({} as Record<string, unknown>).h).toBeUndefined();
    expect(lirePreferencesTableau('module2', s)).toEqual(preferencesParDefaut());
    expect(lirePreferencesTableau('module1', stockageMemoire({ [CLE_PREFERENCES_TABLEAU]: '{nope' }))).toEqual(preferencesParDefaut());
  });

  it('resolves a cell: its own member, else the column, else the default rule, middle and the density', () => {
    let p = avecDensite(preferencesParDefaut(), 'compact');
    p = avecColonne(p, 'nom_client', { h: 'center', pad: 'confort' });
    p = avecCellule(p, 'r1', 'nom_client', { h: 'right' });
    p = avecCellule(p, '__header__', 'nom_client', { v: 'bottom' });
    expect(resoudreAlignement(p, 'r1', 'nom_client', 'texte')).toEqual({ h: 'right', v: 'middle', pad: 'confort' });
    expect(resoudreAlignement(p, 'r2', 'nom_client', 'texte')).toEqual({ h: 'center', v: 'middle', pad: 'confort' });
    expect(resoudreAlignement(p, '__header__', 'nom_client', 'texte')).toEqual({ h: 'center', v: 'bottom', pad: 'confort' });
    expect(resoudreAlignement(p, 'r1', 'reste_a_payer', 'calcule')).toEqual({ h: 'right', v: 'middle', pad: 'compact' });
    expect(resoudreAlignement(undefined, 'r1', 'date_commande', 'date')).toEqual({ h: 'center', v: 'middle', pad: 'normal' });
    expect(resoudreAlignement(p, 'r1', 'toString', 'texte').h).toBe('left');
    expect(nombrePersonnalisations(p)).toBe(2 + 1 + 1);
  });

  it('stores per module, drops cells of rows that no longer exist, resets to zero', () => {
    const s = stockageMemoire();
    enregistrerPreferencesTableau('module2', avecDensite(preferencesParDefaut(), 'confort'), undefined, s);
    let p = avecCellule(preferencesParDefaut(), 'vivant', 'nom_client', { h: 'right' });
    p = avecCellule(p, 'supprime', 'nom_client', { h: 'right' });
    p = avecCellule(p, '__header__', 'nom_client', { h: 'left' });
    const r = enregistrerPreferencesTableau('module1', p, new Set(['vivant']), s);
    expect(Object.keys(r.cellules).sort()).toEqual(['__header__::nom_client', 'vivant::nom_client']);
    expect(Object.keys(lirePreferencesTableau('module1', s).cellules)).toHaveLength(2);
    expect(lirePreferencesTableau('module2', s).densiteGlobale).toBe('confort');
    reinitialiserPreferencesTableau('module1', s);
    expect(nombrePersonnalisations(lirePreferencesTableau('module1', s))).toBe(0);
    expect(lirePreferencesTableau('module2', s).densiteGlobale).toBe('confort');
  });
});

const fiche = (n: number, montant: unknown) => ({ id: `id-${n}-abcdefgh`, numero_dossier: `DOS-${n}`, nom_client: `Client ${n}`, montant_total: montant, reste_a_payer: 100, observations: 'long' });

describe('document building', () => {
  it('a landscape record sheet of 13 fields has 7 rows; the last right pair is empty; amounts as money text', () => {
    const treize: DefinitionModule = { ...module1, champs: module1.champs.slice(0, 13) };
    const d = construireDocument(treize, [fiche(1, 1250000)], 'Campagne / Devis', 'landscape', 'fiche', contexte);
    expect(d.entetes).toEqual(['Rubrique', 'Information', 'Rubrique', 'Information']);
    expect(d.lignes).toHaveLength(7);
    expect(d.lignes[6]!.slice(2)).toEqual(['', '']);
    expect(d.lignes.flat()).toContain('1\u00a0250\u00a0000 FCFA');
    expect(d.lignes.flat()).toContain('—');
    expect(d).toMatchObject({ reference: 'DOS-1', dateDocument: '14/12/2026', signable: true, densiteTableau: 'normal' });
    const portrait = construireDocument(module1, [{ id: 'abcdefghijkl' }], 'X', 'portrait', 'fiche', contexte);
    expect(portrait.largeursColonnes).toEqual(['34%', '66%']);
    expect(portrait.lignes).toHaveLength(module1.champs.length);
    expect(portrait.reference).toBe('abcdefgh');
  });

  it('statement columns: at most 6 in portrait; in landscape completed to 9 without long text', () => {
    expect(colonnesEtat(module1, 'portrait')).toEqual([...module1.colonnes]);
    const paysage = colonnesEtat(module1, 'landscape');
    expect(paysage).toHaveLength(9);
    expect(paysage.slice(0, 6)).toEqual([...module1.colonnes]);
    expect(paysage).not.toContain('observations');
    expect(colonnesEtat(module2, 'landscape')).not.toContain('observations');
  });

  it('totals only with an amount column and more than one record; one record carries its reference', () => {
    const un = construireDocument(module1, [fiche(1, 10)], 'T', 'portrait', 'liste', contexte);
    expect(un.ligneTotaux).toBeUndefined();
    expect(un.reference).toBe('DOS-1');
    const deux = construireDocument(module1, [fiche(1, 1000), fiche(2, 'n/a')], 'T', 'portrait', 'liste', contexte);
    expect(deux.reference).toBeUndefined();
    expect(deux.ligneTotaux![0]).toBe('TOTAL (2)');
    const j = module1.colonnes.indexOf('montant_total');
    expect(deux.ligneTotaux![j]).toBe('1\u00a0000 FCFA');
    expect(deux.lignes[1]![j]).toBe('0 FCFA');
    expect(deux.ligneTotaux![module1.colonnes.indexOf('nom_client')]).toBe('');
  });

  it('a statement follows the table preferences: a cell triple changes that cell only', () => {
    const preferences = avecCellule(preferencesParDefaut(), 'id-2-abcdefgh', 'nom_client', { h: 'right' });
    const d = construireDocument(module1, [fiche(1, 1), fiche(2, 2)], 'T', 'portrait', 'liste', { ...contexte, preferences });
    const j = module1.colonnes.indexOf('nom_client');
    expect(d.alignementsCellules![1]![j]!.h).toBe('right');
    expect(d.alignementsCellules![0]![j]!.h).toBe('left');
    expect(d.alignements![j]).toBe('left');
    expect(d.alignements![module1.colonnes.indexOf('montant_total')]).toBe('right');
  });

  it('a portrait blank form: Repère, five labels, Reporté, Réf. app; 12 numbered rows; no signature', () => {
    const d = construireFicheVierge(module1, structureParDefaut(), 'portrait');
    expect(d.entetes).toEqual(['Repère', ...module1.champs.slice(0, 5).map((c) => c.libelle), 'Reporté', 'Réf. app']);
    expect(d.lignes).toHaveLength(12);
    expect(d.lignes.map((l) => l[0])).toEqual(Array.from({ length: 12 }, (_, i) => String(i + 1)));
    expect(d.lignes[0]!.slice(-2)).toEqual(['[ ]', '']);
    expect(d.signable).toBe(false);
    expect(d.reference).toBeUndefined();
    const paysage = construireFicheVierge(module1, structureParDefaut(), 'landscape');
    expect(paysage.lignes).toHaveLength(10);
    expect(paysage.entetes).toHaveLength(8 + 3);
    expect(paysage.entetes).not.toContain('Total facture'); // computed fields are never on the form
  });
});

describe('escaping and images', () => {
  it.each([
    ['<b>x</b>', '&lt;b&gt;x&lt;/b&gt;'],
    ['a & "b"', 'a &amp; &quot;b&quot;'],
    ["l'apostrophe", "l'apostrophe"],
    ['&lt;', '&amp;lt;'],
    [undefined, ''],
    [null, ''],
  ])('echapperHtml(%j)', (entree, sortie) => expect(echapperHtml(entree)).toBe(sortie));

  it.each([
    ['data:image/png;base64,iVBORw0KGgoAAAANSUhEUg==', true],
    ['data:image/jpeg;base64,/9j/4AAQSkZJRg==', true],
    ['data:image/png;base64,iVBORw0KGgo" onerror="alert(1)', false],
    ['data:image/svg+xml;base64,PHN2Zz4=', false],
    ['data:image/png;base64,AAAA', false],
    ['javascript:alert(1)', false],
    [42, false],
  ])('imageSure(%j) accepts: %s', (valeur, ok) => expect(imageSure(valeur) !== undefined).toBe(ok));
});

describe('PDF layout', () => {
  it.each([
    [{ v: 'top', pad: 'confort' }, [0, 8]],
    [{ v: 'bottom', pad: 'compact' }, [3, 0]],
    [{ v: 'middle', pad: 'confort' }, [4, 4]],
    [{ v: 'middle', pad: 'normal' }, [0, 0]],
    [undefined, [0, 0]],
  ] as const)('vertical placement of %j', (t, attendu) => expect(espacementVertical(t)).toEqual(attendu));

  it('page, margins, repeated header, footer text and logo only when enabled and readable', () => {
    const d = construireDocument(module1, [fiche(1, 1), fiche(2, 2)], 'état', 'landscape', 'liste', contexte);
    const pdf = composerPdf(d) as { pageOrientation: string; pageMargins: number[]; footer: (p: number, n: number) => { text: string }; content: Record<string, unknown>[] };
    expect(pdf.pageOrientation).toBe('landscape');
    expect(pdf.pageMargins).toEqual([28, 28, 28, 42]);
    expect(pdf.footer(2, 3).text).toBe('A4 Paysage · Page 2 sur 3');
    expect(pdf.content[3]).toMatchObject({ text: 'ÉTAT' });
    expect(pdf.content[4]).toMatchObject({ table: { headerRows: 1, dontBreakRows: true } });
    const centre = (s: object) => JSON.stringify((composerPdf({ ...d, structure: { ...structureParDefaut(), ...s } }).content as { columns?: { stack: unknown[] }[] }[])[1]!.columns![1]!.stack);
    expect(centre({ afficherLogo: true })).toBe('[]');
    expect(centre({ afficherLogo: true, logoDataUrl: 'data:image/gif;base64,R0lGOD' })).toBe('[]');
    expect(centre({ afficherLogo: true, logoDataUrl: 'data:image/png;base64,iVBORw0KGgoAAAA' })).toContain('image');
  });
});
