import { describe, expect, it } from 'vitest';
import { strToU8, zipSync } from 'fflate';
import { dateFrDepuisSerie, ErreurClasseur, formatEstDate, lireClasseurXlsx, serieDepuisDateFr } from '.';
import { decoderEchappementsOoxml, echapperTexteXml, jetonsXml } from './xml';
import { classeurDeTest } from './classeurs-faits-main.test-util';

describe('serial dates', () => {
  it.each([
    ['01/01/1900', 1],
    ['28/02/1900', 59],
    ['01/03/1900', 61],
    ['31/12/1999', 36525],
    ['29/02/2024', 45351],
    ['14/12/2026', 46370],
  ])('%s is day %i', (texte, serie) => {
    expect(serieDepuisDateFr(texte)).toBe(serie);
    expect(dateFrDepuisSerie(serie)).toBe(texte);
  });

  it.each([['31/02/2026'], ['2026-12-14'], ['1/2/2026'], ['00/01/2026'], ['31/12/1899'], [46370], [undefined]])('%s is not a date to write as one', (v) => {
    expect(serieDepuisDateFr(v)).toBeNull();
  });

  it.each([
    [46370.75, false, '14/12/2026'],
    [0, true, '01/01/1904'],
    [44908, true, '14/12/2026'],
    [0, false, null],
    [-3, false, null],
    [Number.NaN, false, null],
    [3e6, false, null],
  ])('serial %s (1904 system: %s) reads %s', (serie, s1904, attendu) => {
    expect(dateFrDepuisSerie(serie, s1904)).toBe(attendu);
  });
});

describe('XML text', () => {
  it.each([
    ['plain', 'Bâche 4x3'],
    ['markup signs', 'a < b & c > "d"'],
    ['a control character', 'avant\u0001après\u001f'],
    ['a literal escape sequence', 'code _x0041_ brut'],
    ['a lone surrogate', 'x\ud800y'],
  ])('%s survives escaping and reading back', (_, texte) => {
    const xml = `<t>${echapperTexteXml(texte)}</t>`;
    const lu = [...jetonsXml(xml)].flatMap((j) => (j.genre === 'texte' ? [j.texte] : [])).join('');
    expect(decoderEchappementsOoxml(lu)).toBe(texte);
  });

  it('reads attributes in either quotes, entities and CDATA, and drops namespace prefixes', () => {
    const jetons = [...jetonsXml(`<?xml version="1.0"?><!-- note --><x:c r='A1' t="s" x:s="2"><x:v><![CDATA[1<2]]>&#233;&amp;</x:v></x:c><br/>`)];
    expect(jetons).toEqual([
      { genre: 'debut', nom: 'c', attributs: { r: 'A1', t: 's', s: '2' }, vide: false },
      { genre: 'debut', nom: 'v', attributs: {}, vide: false },
      { genre: 'texte', texte: '1<2' },
      { genre: 'texte', texte: 'é&' },
      { genre: 'fin', nom: 'v' },
      { genre: 'fin', nom: 'c' },
      { genre: 'debut', nom: 'br', attributs: {}, vide: true },
    ]);
  });
});

describe('formatEstDate', () => {
  it.each([
    ['dd/mm/yyyy', true],
    ['[$-40C]d mmmm yyyy;@', true],
    ['m/d/yy h:mm', true],
    ['#,##0\\ "FCFA"', false],
    ['#,##0 "jours"', false],
    ['0.00%', false],
    ['General', false],
    ['[Red]0', false],
  ])('%s → %s', (code, attendu) => {
    expect(formatEstDate(code)).toBe(attendu);
  });
});

const STYLES_DATE =
  '<numFmts count="1"><numFmt numFmtId="164" formatCode="dd/mm/yyyy"/></numFmts>' +
  '<cellXfs count="4"><xf numFmtId="0"/><xf numFmtId="164"/><xf numFmtId="14"/><xf numFmtId="3"/></cellXfs>';

describe('lireClasseurXlsx', () => {
  it('reads shared, inline and formula texts, numbers, booleans, dates by their format, cached formula values, errors and formulas saved without value', async () => {
    const feuille = await lireClasseurXlsx(
      classeurDeTest({
        feuilles: [
          {
            nom: 'Campagnes',
            donnees:
              '<row r="1"><c r="A1" t="s"><v>0</v></c><c r="C1" t="inlineStr"><is><r><t>Prix </t></r><r><t>unitaire</t></r></is></c></row>' +
              '<row r="3"><c r="A3" s="1"><v>46370</v></c><c r="B3" s="2"><v>45351.5</v></c><c r="C3" s="3"><v>175000</v></c>' +
              '<c r="D3"><f>C3*2</f><v>350000</v></c><c r="E3" t="str"><f>A1&amp;"!"</f><v>Client / PME!</v></c>' +
              '<c r="F3" t="b"><v>1</v></c><c r="G3" t="e"><f>1/0</f><v>#DIV/0!</v></c><c r="H3"><f>NOW()</f></c></row>',
          },
        ],
        textes: ['Client / PME'],
        styles: STYLES_DATE,
      }),
    );
    expect(feuille).toMatchObject({ nom: 'Campagnes', feuilles: 1, systeme1904: false });
    expect(feuille.lignes).toEqual([
      [{ type: 'texte', texte: 'Client / PME' }, undefined, { type: 'texte', texte: 'Prix unitaire' }],
      [],
      [
        { type: 'nombre', valeur: 46370, date: '14/12/2026', format: 'date', affichage: '14/12/2026' },
        { type: 'nombre', valeur: 45351.5, date: '29/02/2024', format: 'date', affichage: '29/02/2024' },
        { type: 'nombre', valeur: 175000 },
        { type: 'nombre', valeur: 350000 },
        { type: 'texte', texte: 'Client / PME!' },
        { type: 'booleen', valeur: true },
        { type: 'erreur', texte: '#DIV/0!' },
        { type: 'formule' },
      ],
    ]);
  });

  it('takes the first of several sheets, in the workbook order', async () => {
    const feuille = await lireClasseurXlsx(
      classeurDeTest({
        feuilles: [
          { nom: 'Clients 2026', donnees: '<row r="1"><c r="A1" t="inlineStr"><is><t>Premier</t></is></c></row>' },
          { nom: 'Archives', donnees: '<row r="1"><c r="A1" t="inlineStr"><is><t>Second</t></is></c></row>' },
        ],
      }),
    );
    expect(feuille).toMatchObject({ nom: 'Clients 2026', feuilles: 2, lignes: [[{ type: 'texte', texte: 'Premier' }]] });
  });

  it('fills a range merged down with its top value, and leaves a range merged across in its first column', async () => {
    const t = (ref: string, texte: string) => `<c r="${ref}" t="inlineStr"><is><t>${texte}</t></is></c>`;
    const feuille = await lireClasseurXlsx(
      classeurDeTest({
        feuilles: [
          {
            nom: 'F',
            donnees: `<row r="1">${t('A1', 'Titre large')}</row><row r="2">${t('A2', 'Boutique Awa')}${t('B2', 'X')}</row><row r="3">${t('B3', 'Y')}</row><row r="4">${t('B4', 'Z')}</row>`,
            apres: '<mergeCells count="2"><mergeCell ref="A1:C1"/><mergeCell ref="A2:A4"/></mergeCells>',
          },
        ],
      }),
    );
    expect(feuille.lignes.map((l) => Array.from(l, (c) => (c?.type === 'texte' ? c.texte : c)))).toEqual([
      ['Titre large'],
      ['Boutique Awa', 'X'],
      ['Boutique Awa', 'Y'],
      ['Boutique Awa', 'Z'],
    ]);
  });

  it('reads cells without references, prefixed tags and the 1904 date system', async () => {
    const feuille = await lireClasseurXlsx(
      classeurDeTest({
        prefixe: true,
        date1904: true,
        styles: STYLES_DATE.replace(/<(\/?)(\w)/g, '<$1x:$2'),
        feuilles: [{ nom: 'F', donnees: '<x:row><x:c t="inlineStr"><x:is><x:t>A</x:t></x:is></x:c><x:c s="1"><x:v>44908</x:v></x:c></x:row>' }],
      }),
    );
    expect(feuille.lignes).toEqual([[{ type: 'texte', texte: 'A' }, { type: 'nombre', valeur: 44908, date: '14/12/2026', format: 'date', affichage: '14/12/2026' }]]);
  });

  it.each([
    ['text', strToU8('Client;Prix\nA;1')],
    ['an empty file', new Uint8Array()],
    ['a zip without a workbook', zipSync({ 'word/document.xml': strToU8('<w/>') })],
    ['a truncated workbook', classeurDeTest({ feuilles: [{ nom: 'F', donnees: '' }] }).slice(0, 200)],
    ['a workbook without sheets', classeurDeTest({ feuilles: [] })],
    ['a sheet whose XML is cut', classeurDeTest({ feuilles: [{ nom: 'F', donnees: '<row r="1"><c r="A1" t="inlineStr"' }] })],
  ])('refuses %s', async (_, octets) => {
    await expect(lireClasseurXlsx(octets)).rejects.toThrow(ErreurClasseur);
  });
});
