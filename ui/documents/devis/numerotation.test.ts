import 'fake-indexeddb/auto';
import { beforeEach, describe, expect, it } from 'vitest';
import { appliquerEcritures, lireFiche, lireFiches, lireJournalComplet, lireMeta, supprimerBase, type FicheModule } from '../../records/db';
import { attribuerNumero, attribuerNumerosDemandes, ACTION_NUMEROTATION, ErreurEmission } from './emission';
import { CLE_REGISTRE_NUMEROS, etatNumero, nomFichierCommercial, normaliserRegistre, prochainNumero, registreVide, type GenreCommercial } from './numerotation';

const T = 'campagnes_comm';
const fiche = (id: string, extra: Record<string, unknown> = {}): FicheModule => ({
  id,
  op_uuid: `op-${id}`,
  cree_le: '2026-01-01T00:00:00.000Z',
  modifie_le: '2026-01-01T00:00:00.000Z',
  version_enregistrement: 1,
  est_exemple: false,
  est_formation: false,
  numero_dossier: 'DOS-' + id,
  ...extra,
});
const le = (j: number, m: number, a: number) => new Date(a, m - 1, j, 10, 0, 0);
const options = (maintenant: Date) => ({ utilisateur: 'proprietaire', validiteJours: 30, maintenant });

async function poser(...fiches: FicheModule[]) {
  await appliquerEcritures({ ecrire: fiches.map((f) => ({ table: T, fiche: f, garderTombstone: true })) });
}

beforeEach(async () => {
  await supprimerBase();
});

describe('the next number (pure)', () => {
  const avec = (numeros: Record<string, unknown>[], derniers: Record<string, number> = {}) => (genre: GenreCommercial, annee: number) =>
    prochainNumero(genre, annee, { ...registreVide(), derniers }, numeros);

  it.each<[string, Record<string, unknown>[], Record<string, number>, GenreCommercial, number, string]>([
    ['first of a year', [], {}, 'devis', 2026, 'DEV-2026-0001'],
    ['next after the campaigns', [{ numero_devis: 'DEV-2026-0001' }, { numero_devis: 'DEV-2026-0002' }], {}, 'devis', 2026, 'DEV-2026-0003'],
    ['kinds count apart', [{ numero_devis: 'DEV-2026-0007' }], {}, 'facture', 2026, 'FAC-2026-0001'],
    ['a new year starts again at 1', [{ numero_devis: 'DEV-2026-0042' }], { 'DEV-2026': 42 }, 'devis', 2027, 'DEV-2027-0001'],
    ['a number given then lost from the campaigns is never given again', [{ numero_devis: 'DEV-2026-0001' }], { 'DEV-2026': 5 }, 'devis', 2026, 'DEV-2026-0006'],
    ['a campaign restored or brought by a package past the register counts', [{ numero_facture: 'FAC-2026-0012' }], { 'FAC-2026': 3 }, 'facture', 2026, 'FAC-2026-0013'],
    ['malformed numbers are ignored', [{ numero_devis: 'DEV-2026-12' }, { numero_devis: 'dev-2026-0009' }, { numero_devis: 99 }], {}, 'devis', 2026, 'DEV-2026-0001'],
    ['past 9999 the rank grows a digit', [{ numero_devis: 'DEV-2026-9999' }], {}, 'devis', 2026, 'DEV-2026-10000'],
  ])('%s', (_, fiches, derniers, genre, annee, attendu) => {
    expect(avec(fiches, derniers)(genre, annee)).toBe(attendu);
  });

  it.each([
    ['numbered', { numero_devis: 'DEV-2026-0003' }, false, { etat: 'numerote', numero: 'DEV-2026-0003' }],
    ['numbered, on a phone too', { numero_devis: 'DEV-2026-0003' }, true, { etat: 'numerote', numero: 'DEV-2026-0003' }],
    ['main device gives it', {}, false, { etat: 'a-attribuer' }],
    ['a phone never gives one: it asks', {}, true, { etat: 'a-demander' }],
    ['practice records are never numbered', { est_formation: true }, false, { etat: 'formation' }],
    ['an invoice number is no quote number', { numero_devis: 'FAC-2026-0001' }, false, { etat: 'a-attribuer' }],
  ])('state before issuing a quote: %s', (_, f, collaborateur, attendu) => {
    expect(etatNumero(f, 'devis', collaborateur)).toEqual(attendu);
  });

  it('names files by number, a provisional one by dossier', () => {
    expect(nomFichierCommercial('devis', 'DEV-2026-0001', 'YQZ-CMP-001')).toBe('devis-DEV-2026-0001.pdf');
    expect(nomFichierCommercial('facture', 'FAC-2027-0012', 'x')).toBe('facture-FAC-2027-0012.pdf');
    expect(nomFichierCommercial('devis', null, 'YQZ/CMP 001')).toBe('devis-provisoire-YQZ_CMP_001.pdf');
  });

  it('reads a stored register defensively', () => {
    expect(normaliserRegistre({ derniers: { 'DEV-2026': 3, 'XXX-2026': 4, 'FAC-2026': -1 }, attribues: { 'DEV-2026-0003': 'a', bad: 'b', 'FAC-2026-0001': 7 } })).toEqual({
      derniers: { 'DEV-2026': 3 },
      attribues: { 'DEV-2026-0003': 'a' },
    });
    expect(normaliserRegistre('junk')).toEqual(registreVide());
  });
});

describe('issuing on the main device', () => {
  it('gives the first number of the year, keeps it on re-issue, and journals it once', async () => {
    await poser(fiche('a'), fiche('b'));
    const a1 = await attribuerNumero('devis', 'a', options(le(14, 12, 2026)));
    expect(a1).toMatchObject({ numero_devis: 'DEV-2026-0001', date_devis: '14/12/2026', validite_devis: '13/01/2027', version_enregistrement: 2 });
    const a2 = await attribuerNumero('devis', 'a', options(le(20, 12, 2026)));
    expect(a2).toMatchObject({ numero_devis: 'DEV-2026-0001', date_devis: '14/12/2026', version_enregistrement: 2 });
    const b = await attribuerNumero('devis', 'b', options(le(15, 12, 2026)));
    expect(b.numero_devis).toBe('DEV-2026-0002');
    const f = await attribuerNumero('facture', 'a', options(le(2, 1, 2027)));
    expect(f).toMatchObject({ numero_facture: 'FAC-2027-0001', date_facture: '02/01/2027', numero_devis: 'DEV-2026-0001' });
    expect(f).not.toHaveProperty('validite_facture');

    const journal = (await lireJournalComplet()).filter((e) => e.action === ACTION_NUMEROTATION).map((e) => `${e.cible} ${e.details}`);
    expect(journal).toEqual([`${T}:a numero=DEV-2026-0001;version=2`, `${T}:b numero=DEV-2026-0002;version=2`, `${T}:a numero=FAC-2027-0001;version=3`]);
    expect(normaliserRegistre(await lireMeta(CLE_REGISTRE_NUMEROS))).toEqual({
      derniers: { 'DEV-2026': 2, 'FAC-2027': 1 },
      attribues: { 'DEV-2026-0001': 'a', 'DEV-2026-0002': 'b', 'FAC-2027-0001': 'a' },
    });
  });

  it('never gives one number twice, even to clicks racing each other', async () => {
    await poser(...['a', 'b', 'c', 'd', 'e'].map((id) => fiche(id)));
    const donnes = await Promise.all(['a', 'b', 'c', 'd', 'e', 'a', 'c'].map((id) => attribuerNumero('facture', id, options(le(3, 3, 2026)))));
    const parCampagne = new Map(donnes.map((f) => [f.id, f.numero_facture]));
    expect([...parCampagne.values()].sort()).toEqual(['FAC-2026-0001', 'FAC-2026-0002', 'FAC-2026-0003', 'FAC-2026-0004', 'FAC-2026-0005']);
    expect(donnes[5]!.numero_facture).toBe(parCampagne.get('a'));
  });

  it('gives back its own number to a campaign that lost it, and never reuses a number whose campaign is gone', async () => {
    await poser(fiche('a'), fiche('b'));
    await attribuerNumero('devis', 'a', options(le(1, 6, 2026)));
    await attribuerNumero('devis', 'b', options(le(1, 6, 2026)));
    // A conflict settled with an older copy: the campaign comes back without its number.
    await poser(fiche('a', { version_enregistrement: 9 }));
    expect((await attribuerNumero('devis', 'a', options(le(2, 6, 2026)))).numero_devis).toBe('DEV-2026-0001');
    // The last numbered campaign removed by a path that does not guard it (a package's deletion).
    await appliquerEcritures({ supprimer: [{ table: T, id: 'b' }] });
    await poser(fiche('c'));
    expect((await attribuerNumero('devis', 'c', options(le(3, 6, 2026)))).numero_devis).toBe('DEV-2026-0003');
  });

  it('refuses a missing campaign and a practice record, writing nothing', async () => {
    await poser(fiche('p', { est_formation: true }));
    await expect(attribuerNumero('devis', 'absente', options(le(1, 1, 2026)))).rejects.toBeInstanceOf(ErreurEmission);
    await expect(attribuerNumero('devis', 'p', options(le(1, 1, 2026)))).rejects.toThrow('formation');
    expect(await lireMeta(CLE_REGISTRE_NUMEROS)).toBeUndefined();
  });
});

describe('numbers asked by phones', () => {
  it('are given by the main device in the order asked, after the numbers it gave itself', async () => {
    await poser(
      fiche('a', { numero_devis: 'DEV-2026-0001' }),
      fiche('b', { demande_numero_devis: '2026-05-02T10:00:00.000Z' }),
      fiche('c', { demande_numero_devis: '2026-05-01T10:00:00.000Z', demande_numero_facture: '2026-05-01T11:00:00.000Z' }),
      fiche('d', { demande_numero_devis: '2026-05-03T10:00:00.000Z', numero_devis: 'DEV-2026-0009' }),
      fiche('p', { demande_numero_devis: '2026-05-01T09:00:00.000Z', est_formation: true }),
    );
    expect(await attribuerNumerosDemandes(options(le(4, 5, 2026)))).toBe(3);
    const par = new Map((await lireFiches(T)).map((f) => [f.id, f]));
    expect(par.get('c')).toMatchObject({ numero_devis: 'DEV-2026-0010', numero_facture: 'FAC-2026-0001' });
    expect(par.get('b')).toMatchObject({ numero_devis: 'DEV-2026-0011' });
    expect(par.get('d')!.numero_devis).toBe('DEV-2026-0009');
    expect(par.get('p')).not.toHaveProperty('numero_devis');
    for (const id of ['b', 'c']) {
      expect(par.get(id)).not.toHaveProperty('demande_numero_devis');
      expect(par.get(id)).not.toHaveProperty('demande_numero_facture');
    }
    // Asked once, given once: a second pass finds nothing to do.
    expect(await attribuerNumerosDemandes(options(le(5, 5, 2026)))).toBe(0);
    expect((await lireFiche(T, 'c'))?.version_enregistrement).toBe(par.get('c')!.version_enregistrement);
  });
});
