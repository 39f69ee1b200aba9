// The one page layout: which blocks each surface gets, in which order and on which sheet, and
// the rules that used to be written three times (alignment fallbacks, signature, header lines).
import { describe, expect, it } from 'vitest';
import { structureParDefaut, type StructureOrganisme } from '../../records/structure/structure';
import { construireRapportMensuel } from '../rapport/construction';
import type { DefinitionDocument } from '../types';
import { composerPages } from './composition';
import { texteDroitPied, type BlocEntete, type BlocPage, type BlocTableau, type ModelePage, type Surface } from './modele';
import { paginer } from './pagination';

const PNG = 'data:image/png;base64,iVBORw0KGgoAAAANSUhEUg==';

function document(n: number, extra: Partial<DefinitionDocument> = {}): DefinitionDocument {
  return {
    titre: 'État — Campagnes',
    reference: 'DOS-1',
    dateDocument: '14/12/2026',
    structure: { ...structureParDefaut(), nomOrganisme: 'Agence Étoile', niveaux: ['Direction commerciale'] },
    entetes: ['N°', 'Client', 'Total'],
    lignes: Array.from({ length: n }, (_, i) => [`DOS-${i}`, `Client ${i}`, `${i} FCFA`]),
    ligneTotaux: [`TOTAL (${n})`, '', 'x FCFA'],
    alignements: ['left', 'left', 'right'],
    signable: true,
    orientation: 'portrait',
    typeDocument: 'liste',
    ...extra,
  };
}

/** A page as the kinds of its blocks, the table's row count and whether it has totals. */
function forme(p: ModelePage): string[] {
  return p.blocs.map((b) => (b.genre === 'tableau' ? `tableau:${b.lignes.length}${b.totaux ? '+totaux' : ''}` : b.genre));
}
const bloc = <G extends BlocPage['genre']>(p: ModelePage, genre: G) => p.blocs.find((b) => b.genre === genre) as Extract<BlocPage, { genre: G }>;
const pied = (p: ModelePage) => [p.pied.gauche, texteDroitPied(p.pied, p.numero?.page ?? 2, p.numero?.total ?? 3)];

describe('pages of each surface', () => {
  it.each<[string, DefinitionDocument, Surface, string[][], string[]]>([
    [
      '17 portrait rows on screen: two sheets, totals and signature on the last',
      document(17),
      'ecran',
      [
        ['bande', 'entete', 'titre', 'tableau:16'],
        ['bande', 'entete', 'titre', 'tableau:1+totaux', 'signature'],
      ],
      ['Agence Étoile', 'A4 Portrait · Page 2 / 2'],
    ],
    ['the same in the PDF: one flow the builder cuts', document(17), 'pdf', [['bande', 'entete', 'titre', 'tableau:17+totaux', 'signature']], ['', 'A4 Portrait · Page 2 sur 3']],
    ['the same printed: no page number', document(17), 'impression', [['bande', 'entete', 'titre', 'tableau:17+totaux', 'signature']], ['', 'A4 Portrait']],
    ['exactly 10 landscape rows fill one sheet', document(10, { orientation: 'landscape' }), 'ecran', [['bande', 'entete', 'titre', 'tableau:10+totaux', 'signature']], ['Agence Étoile', 'A4 Paysage · Page 1 / 1']],
    [
      '21 landscape rows make three sheets',
      document(21, { orientation: 'landscape', signable: false, ligneTotaux: undefined }),
      'ecran',
      [
        ['bande', 'entete', 'titre', 'tableau:10'],
        ['bande', 'entete', 'titre', 'tableau:10'],
        ['bande', 'entete', 'titre', 'tableau:1'],
      ],
      ['Agence Étoile', 'A4 Paysage · Page 3 / 3'],
    ],
    ['no rows still make one sheet', document(0, { signable: false, ligneTotaux: undefined }), 'ecran', [['bande', 'entete', 'titre', 'tableau:0']], ['Agence Étoile', 'A4 Portrait · Page 1 / 1']],
  ])('%s', (_cas, def, surface, pages, piedDernier) => {
    const modele = composerPages(def, surface);
    expect(modele.map(forme)).toEqual(pages);
    expect(pied(modele[modele.length - 1]!)).toEqual(piedDernier);
    expect(modele.every((p) => p.titreDocument === 'État — Campagnes' && p.orientation === (def.orientation ?? 'portrait'))).toBe(true);
  });

  it('keeps the stripes of the whole table on every sheet', () => {
    const [, page2] = composerPages(document(17), 'ecran');
    expect(bloc(page2!, 'tableau').lignes[0]).toMatchObject({ paire: false, cellules: [{ texte: 'DOS-16' }, {}, {}] });
    const [flux] = composerPages(document(3), 'pdf');
    expect(bloc(flux!, 'tableau').lignes.map((l) => l.paire)).toEqual([false, true, false]);
  });
});

describe('what differs between surfaces', () => {
  const fiche = document(2, { typeDocument: 'fiche', entetes: ['Rubrique', 'Information', 'Rubrique', 'Information'], lignes: [['a', 'b', 'c', 'd'], ['e', 'f', '', '']], ligneTotaux: undefined });
  it.each<[Surface, string[], string[], string | undefined, number[]]>([
    ['pdf', ['Direction commerciale'], ['République du Congo', 'Devise : FCFA (XAF)', 'Réf. : DOS-1', 'Date : 14/12/2026'], undefined, []],
    ['impression', [], ['République du Congo', 'Devise : FCFA (XAF)', 'Réf. : DOS-1', 'Date : 14/12/2026'], undefined, []],
    [
      'ecran',
      ['Direction commerciale'],
      ['République du Congo', 'Devise : FCFA (XAF)', 'Réf. : DOS-1', 'Date : 14/12/2026', 'Format : A4 Portrait'],
      'Format Portrait (A4 vertical) (210 × 297 mm) · 4 colonnes',
      [0, 2],
    ],
  ])('%s: identity lines, references, format line and a record sheet’s labels', (surface, niveaux, references, precision, libelles) => {
    const [p] = composerPages(fiche, surface);
    expect(bloc(p!, 'entete')).toMatchObject({ organisme: 'Agence Étoile', niveaux, references });
    expect(bloc(p!, 'titre')).toEqual({ genre: 'titre', texte: 'ÉTAT — CAMPAGNES', ...(precision ? { precision } : {}) });
    const marquees = bloc(p!, 'tableau').lignes[0]!.cellules.flatMap((c, j) => (c.libelle ? [j] : []));
    expect(marquees).toEqual(libelles);
  });

  it('labels stand apart only in record sheets', () => {
    const [p] = composerPages(document(1), 'ecran');
    expect(bloc(p!, 'tableau').lignes[0]!.cellules.some((c) => c.libelle)).toBe(false);
  });
});

describe('header', () => {
  it.each<[string, Partial<StructureOrganisme>, Partial<DefinitionDocument>, Partial<BlocEntete>]>([
    ['blank lines of the right text are dropped', { mentionsDroite: 'Brazzaville\n\n  \nTél. 06' }, {}, { references: ['Brazzaville', 'Tél. 06', 'Réf. : DOS-1', 'Date : 14/12/2026'] }],
    ['no reference, no "Réf." line', { mentionsDroite: '' }, { reference: undefined }, { references: ['Date : 14/12/2026'] }],
    ['a logo only while shown and readable', { afficherLogo: true, logoDataUrl: PNG }, {}, { logo: PNG }],
  ])('%s', (_cas, structure, extra, attendu) => {
    const def = document(1, { ...extra, structure: { ...document(1).structure, ...structure } });
    expect(bloc(composerPages(def, 'pdf')[0]!, 'entete')).toMatchObject(attendu);
  });

  it.each([
    ['shown but absent', { afficherLogo: true }],
    ['shown but not an image', { afficherLogo: true, logoDataUrl: 'data:image/gif;base64,R0lGOD' }],
    ['readable but hidden', { afficherLogo: false, logoDataUrl: PNG }],
  ])('no logo when %s', (_cas, s) => {
    const def = document(1, { structure: { ...structureParDefaut(), ...s } });
    expect(bloc(composerPages(def, 'ecran')[0]!, 'entete')).not.toHaveProperty('logo');
  });
});

describe('table cells', () => {
  it('a cell aligns by its own triple, else its column, else left; vertical placement and padding are its own only', () => {
    const def = document(2, {
      alignements: ['center', undefined as never, 'right'],
      alignementsEntetes: [{ v: 'bottom' }, { h: 'right', pad: 'confort' }],
      alignementsCellules: [[{ h: 'right', v: 'top', pad: 'compact' }], [undefined as never, { v: 'bottom' }]],
      densiteTableau: 'confort',
    });
    const t = bloc(composerPages(def, 'pdf')[0]!, 'tableau');
    expect(t.entete).toEqual([
      { texte: 'N°', h: 'center', v: 'bottom' },
      { texte: 'Client', h: 'right', pad: 'confort' },
      { texte: 'Total', h: 'right' },
    ]);
    expect(t.lignes.map((l) => l.cellules)).toEqual([
      [{ texte: 'DOS-0', h: 'right', v: 'top', pad: 'compact' }, { texte: 'Client 0', h: 'left' }, { texte: '0 FCFA', h: 'right' }],
      [{ texte: 'DOS-1', h: 'center' }, { texte: 'Client 1', h: 'left', v: 'bottom' }, { texte: '1 FCFA', h: 'right' }],
    ]);
    expect(t.densite).toBe('confort');
  });

  it.each<[string, Partial<DefinitionDocument>, Partial<BlocTableau>]>([
    ['totals follow the columns', {}, { totaux: [{ texte: 'TOTAL (2)', h: 'left' }, { texte: '', h: 'left' }, { texte: 'x FCFA', h: 'right' }] }],
    [
      'without column alignments the totals label reads left and the sums right',
      { alignements: undefined },
      { totaux: [{ texte: 'TOTAL (2)', h: 'left' }, { texte: '', h: 'right' }, { texte: 'x FCFA', h: 'right' }] },
    ],
    ['a short row is completed with empty cells', { lignes: [['seul']] }, { lignes: [{ paire: false, cellules: [{ texte: 'seul', h: 'left' }, { texte: '', h: 'left' }, { texte: '', h: 'right' }] }] }],
    ['widths kept when there is one a column', { largeursColonnes: ['20%', '50%', '30%'] }, { largeurs: ['20%', '50%', '30%'] }],
    ['density normal by default', {}, { densite: 'normal' }],
  ])('%s', (_cas, extra, attendu) => {
    expect(bloc(composerPages(document(2, extra), 'impression')[0]!, 'tableau')).toMatchObject(attendu);
  });

  it('widths that do not match the columns are left to the surface', () => {
    expect(bloc(composerPages(document(2, { largeursColonnes: ['34%', '66%'] }), 'pdf')[0]!, 'tableau')).not.toHaveProperty('largeurs');
  });
});

describe('signature block', () => {
  it.each<[string, Partial<StructureOrganisme>, object]>([
    ['defaults: room to sign', {}, { faitA: 'Fait à Brazzaville, le 14/12/2026', fonction: 'Le Responsable' }],
    ['no city, no function', { villeSignature: '  ', signataireFonction: ' ' }, { faitA: 'Fait à ________, le 14/12/2026', fonction: 'Le Responsable' }],
    ['title and name', { signataireTitre: 'M.', signataireNom: 'Jean Dupont' }, { nom: 'M. Jean Dupont' }],
    ['a name without a title', { signataireNom: 'Awa' }, { nom: 'Awa' }],
    ['a title alone is no name to sign under', { signataireTitre: 'Dr' }, {}],
    ['enabled images', { apposerSignature: true, signatureDataUrl: PNG, apposerCachet: true, cachetDataUrl: PNG }, { signature: PNG, cachet: PNG }],
    ['a stamp alone', { apposerSignature: false, signatureDataUrl: PNG, apposerCachet: true, cachetDataUrl: PNG }, { cachet: PNG }],
    ['an enabled signature that is no image', { apposerSignature: true, signatureDataUrl: 'javascript:alert(1)' }, {}],
  ])('%s', (_cas, s, attendu) => {
    const [p] = composerPages(document(0, { structure: { ...structureParDefaut(), ...s } }), 'pdf');
    const b = bloc(p!, 'signature');
    expect(b).toMatchObject(attendu);
    for (const cle of ['nom', 'signature', 'cachet'] as const) if (!(cle in attendu)) expect(b).not.toHaveProperty(cle);
  });

  it('appears only where the document asks for it', () => {
    expect(forme(composerPages(document(1, { signable: false }), 'pdf')[0]!)).not.toContain('signature');
  });
});

describe('sections of the monthly report', () => {
  const def = construireRapportMensuel({
    mois: { annee: 2026, mois: 12 },
    structure: structureParDefaut(),
    maintenant: new Date(2026, 11, 31),
    fiches: { caisse: [{ date_operation: '03/12/2026', type_operation: 'Encaissement client (Campagne / Devis)', montant: 300000, statut: 'Validée' }], campagnes: [], stocks: [] },
  });

  it.each<Surface>(['pdf', 'impression', 'ecran'])('%s: after the main table, each section with its chart, its compact table or its sentence', (surface) => {
    const pages = composerPages(def, surface);
    const sections = pages[pages.length - 1]!.blocs.filter((b) => b.genre === 'section');
    expect(sections.map((s) => [s.titre, s.blocs.map((b) => (b.genre === 'tableau' ? `tableau:${b.densite}` : b.genre === 'note' ? b.texte : b.genre))])).toEqual([
      ['Trésorerie des 12 derniers mois', ['graphique', 'tableau:compact']],
      ['Reste à recouvrer — 10 premiers clients', ['Aucun montant restant dû.']],
      ['Campagnes livrées en décembre 2026', ['Aucune campagne livrée ce mois-ci.']],
      ["Supports au seuil d'alerte", ['Aucun support sous son seuil.']],
    ]);
    expect(forme(pages[0]!).slice(0, 4)).toEqual(['bande', 'entete', 'titre', 'tableau:1']);
  });

  it('a section without lines and without a sentence shows nothing under its title', () => {
    const [p] = composerPages(document(1, { sections: [{ titre: 'Vide', entetes: ['a'], lignes: [] }] }), 'pdf');
    expect(bloc(p!, 'section')).toEqual({ genre: 'section', titre: 'Vide', blocs: [] });
  });
});

describe('pagination and foot', () => {
  it.each([
    [0, 'portrait', [[0, 0]]],
    [16, 'portrait', [[0, 16]]],
    [17, 'portrait', [[0, 16], [16, 17]]],
    [10, 'landscape', [[0, 10]]],
    [21, 'landscape', [[0, 10], [10, 20], [20, 21]]],
  ] as const)('%i rows in %s', (n, o, pages) => expect(paginer(n, o)).toEqual(pages));

  it.each([
    ['sur', 'A4 Paysage · Page 2 sur 3'],
    ['barre', 'A4 Paysage · Page 2 / 3'],
    [null, 'A4 Paysage'],
  ] as const)('numbering %s', (numerotation, texte) => expect(texteDroitPied({ gauche: '', droite: 'A4 Paysage', numerotation }, 2, 3)).toBe(texte));
});
