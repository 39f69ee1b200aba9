import 'fake-indexeddb/auto';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { lireParametre, supprimerBase, lireJournalComplet, verifierJournal } from '../../records/db';
import { compteCourant } from '../../accounts/etat-session';
import { messageParametres } from '../../base/message-parametres';
import { structure } from '../../records/structure/etat';
import { reinitialiserEtat } from '../etat';
import { fusionnerStructure, structureParDefaut, type StructureOrganisme } from '../../records/structure/structure';
import { enregistrerStructure, MESSAGE_STRUCTURE_ENREGISTREE } from './enregistrement';
import { choisirPays, OPTIONS_PAYS, retourAuManuscrit } from './identite';
import { importerVisuel } from './import-visuel';
import { avecVisuel, detecterTypeImage, dimensionsReduites, formatSortie, MESSAGE_IMAGE_ILLISIBLE } from './visuels';

describe('country and currency', () => {
  it.each([
    ['GA', 'GA', 'FCFA', 'Gabon\nDevise : FCFA (XAF)'],
    ['CD', 'CD', 'CDF', 'République démocratique du Congo\nDevise : CDF (CDF)'],
    ['SN', 'SN', 'FCFA', 'Sénégal\nDevise : FCFA (XOF)'],
    ['ZZ', 'CG', 'FCFA', 'République du Congo\nDevise : FCFA (XAF)'],
  ])('choosing %s sets code %s, currency %s and replaces the typed mentions', (code, pays, devise, mentions) => {
    const s = choisirPays({ ...structureParDefaut(), mentionsDroite: 'Texte tapé à la main', nomOrganisme: 'Agence Kintélé' }, code);
    expect([s.paysCode, s.devise, s.mentionsDroite, s.nomOrganisme]).toEqual([pays, devise, mentions, 'Agence Kintélé']);
  });

  it('lists every country as name (dialling code — currency)', () => {
    expect(OPTIONS_PAYS).toHaveLength(13);
    expect(OPTIONS_PAYS.find((o) => o.code === 'GA')?.libelle).toBe('Gabon (+241 — FCFA)');
  });

  it('"Retour au manuscrit" unticks signature and stamp, keeps the images and the logo switch', () => {
    const s = retourAuManuscrit({ ...structureParDefaut(), afficherLogo: true, apposerSignature: true, apposerCachet: true, signatureDataUrl: 'data:x', cachetDataUrl: 'data:y' });
    expect([s.afficherLogo, s.apposerSignature, s.apposerCachet, s.signatureDataUrl, s.cachetDataUrl]).toEqual([true, false, false, 'data:x', 'data:y']);
  });
});

describe('image checks', () => {
  const octets = (...b: number[]) => new Uint8Array([...b, ...new Array(16).fill(0)]);
  it.each([
    ['PNG', octets(0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a), 'png'],
    ['JPEG', octets(0xff, 0xd8, 0xff, 0xe0), 'jpeg'],
    ['WebP', octets(0x52, 0x49, 0x46, 0x46, 1, 2, 3, 4, 0x57, 0x45, 0x42, 0x50), 'webp'],
    ['RIFF that is not WebP (WAV)', octets(0x52, 0x49, 0x46, 0x46, 1, 2, 3, 4, 0x57, 0x41, 0x56, 0x45), null],
    ['a text file renamed .png', new TextEncoder().encode('Bonjour, ceci est un texte.'), null],
    ['GIF', new TextEncoder().encode('GIF89a......'), null],
    ['SVG', new TextEncoder().encode('<svg xmlns="http://www.w3.org/2000/svg"/>'), null],
    ['an empty file', new Uint8Array(0), null],
    ['a truncated PNG signature', new Uint8Array([0x89, 0x50, 0x4e]), null],
  ])('%s is read as %s', (_cas, o, type) => {
    expect(detecterTypeImage(o)).toBe(type);
  });

  it.each([
    [4000, 3000, { largeur: 1600, hauteur: 1200 }],
    [3000, 4000, { largeur: 1200, hauteur: 1600 }],
    [1600, 900, { largeur: 1600, hauteur: 900 }],
    [300, 120, { largeur: 300, hauteur: 120 }],
    [20000, 10, { largeur: 1600, hauteur: 1 }],
  ])('%i × %i px is stored at %j', (l, h, attendu) => {
    expect(dimensionsReduites(l, h)).toEqual(attendu);
  });

  it('refuses an image without pixels and keeps PNG for drawings, JPEG for photos', () => {
    expect(() => dimensionsReduites(0, 10)).toThrow();
    expect([formatSortie('png'), formatSortie('webp'), formatSortie('jpeg')]).toEqual(['image/png', 'image/png', 'image/jpeg']);
  });
});

describe('saving the identity', () => {
  beforeEach(async () => {
    reinitialiserEtat();
    await supprimerBase();
  });
  const compte = (identifiant: string) =>
    ({ id: 'c1', identifiant, nom_complet: 'Patron', role: 'proprietaire', sel_hex: '', pin_hash_hex: '', actif: true, cree_le: '' }) as never;

  it('stores the whole identity with one journal entry per save, by the current account or "proprietaire"', async () => {
    const s: StructureOrganisme = { ...choisirPays(structureParDefaut(), 'GA'), nomOrganisme: 'Agence Lumière' };
    expect(await enregistrerStructure(s)).toEqual({ ok: true, message: MESSAGE_STRUCTURE_ENREGISTREE });
    expect(messageParametres.value).toBe(MESSAGE_STRUCTURE_ENREGISTREE);
    compteCourant.value = compte('awa');
    await enregistrerStructure({ ...s, nomOrganisme: '' }, 'Autre message.');
    expect(messageParametres.value).toBe('Autre message.');

    const relu = fusionnerStructure(await lireParametre('structure'));
    expect(relu).toEqual({ ...s, nomOrganisme: '' });
    const journal = (await lireJournalComplet()).map((e) => [e.utilisateur, e.action, e.cible, e.details]);
    expect(journal).toEqual([
      ['proprietaire', 'MAJ_PARAMETRES', 'structure', 'Agence Lumière'],
      ['awa', 'MAJ_PARAMETRES', 'structure', ''],
    ]);
    expect((await verifierJournal()).intact).toBe(true);
  });

  it('shows a storage failure instead of "saved", and writes neither the entry nor the journal', async () => {
    // A value IndexedDB cannot clone makes the put fail inside the transaction.
    const illisible = { ...structureParDefaut(), nomOrganisme: 'Agence', niveaux: [() => 1] } as unknown as StructureOrganisme;
    const r = await enregistrerStructure(illisible);
    expect(r.ok).toBe(false);
    expect(messageParametres.value).toMatch(/^Enregistrement de l'identité impossible : /);
    expect(await lireParametre('structure')).toBeUndefined();
    expect(await lireJournalComplet()).toEqual([]);
  });

  it('an import that cannot be read leaves the identity unchanged and says so', async () => {
    structure.value = { ...structureParDefaut(), nomOrganisme: 'Saisie en cours' };
    const texte = new File(['Bonjour'], 'logo.png', { type: 'image/png' });
    expect(await importerVisuel('logoDataUrl', 'afficherLogo', texte)).toBe(false);
    expect(messageParametres.value).toBe(MESSAGE_IMAGE_ILLISIBLE);
    expect(structure.value).toEqual({ ...structureParDefaut(), nomOrganisme: 'Saisie en cours' });
    expect(await lireParametre('structure')).toBeUndefined();
  });

  it('an imported image is stored switched on, with the unsaved edits of the identity card', () => {
    const s = avecVisuel({ ...structureParDefaut(), nomOrganisme: 'Non enregistré' }, { champ: 'cachetDataUrl', drapeau: 'apposerCachet' }, 'data:image/png;base64,AAAA');
    expect([s.nomOrganisme, s.cachetDataUrl, s.apposerCachet, s.afficherLogo]).toEqual(['Non enregistré', 'data:image/png;base64,AAAA', true, false]);
  });
});

describe('publishing while sharing is on', () => {
  beforeEach(async () => {
    reinitialiserEtat();
    await supprimerBase();
  });
  it('asks the synchronisation cycle for a publish only while sharing is active', async () => {
    const cycle = await import('../../lan/maitre/cycle');
    const appels: string[] = [];
    const demande = vi.spyOn(cycle, 'demanderCycle').mockImplementation(async () => void appels.push('cycle'));
    const actif = vi.spyOn(cycle, 'partageActif');
    actif.mockReturnValue(false);
    await enregistrerStructure(structureParDefaut());
    actif.mockReturnValue(true);
    await enregistrerStructure(structureParDefaut());
    expect(appels).toEqual(['cycle']);
    demande.mockRestore();
    actif.mockRestore();
  });
});
