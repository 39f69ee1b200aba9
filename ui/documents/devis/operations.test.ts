// Issuing from the sheet, the saving itself stood in for: who may give the first number, what a
// refused document leaves behind (nothing), and what a phone sends (a request, never a number).
import 'fake-indexeddb/auto';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { evaluerChampsCalcules, module1 } from '../../records/catalogue';
import { ecrireFiche, lireFiche, lireMeta, supprimerBase } from '../../records/db';
import type { Changement } from '../../records/formulaire/changement';
import { structureParDefaut } from '../../records/structure/structure';

const enregistres: string[] = [];
vi.mock('../export', async (original) => ({
  ...(await original<typeof import('../export')>()),
  exporterPdf: vi.fn(async (_def: unknown, nom: string) => {
    enregistres.push(nom);
    return { ok: true, chemin: nom, message: `Fichier enregistré dans : /Documents/${nom}` };
  }),
}));
const { emettrePdf, messageLecteur } = await import('./operations');

const T = 'campagnes_comm';
const AN = new Date().getFullYear();
const campagne = (extra: Record<string, unknown> = {}) =>
  evaluerChampsCalcules(module1, { id: 'c1', numero_dossier: 'YQZ-CMP-001', nom_client: 'Client', intitule_campagne: 'Promo', quantite: 2, prix_unitaire: 175000, montant_verse: 0, ...extra });

function contexte(fiche: Record<string, unknown>, extra: Partial<Parameters<typeof emettrePdf>[0]> = {}) {
  return {
    genre: 'devis' as const,
    fiche,
    structure: structureParDefaut(),
    utilisateur: 'proprietaire',
    peutEcrire: true,
    modeFormation: false,
    lireTable: async () => [],
    apresEcriture: vi.fn(async () => undefined),
    ...extra,
  };
}

beforeEach(async () => {
  await supprimerBase();
  enregistres.length = 0;
});

describe('issuing from the sheet', () => {
  it('numbers, saves under the number, then lets the sheet follow the numbered campaign', async () => {
    await ecrireFiche(T, campagne(), 'u');
    const c = contexte((await lireFiche(T, 'c1'))!);
    expect(await emettrePdf(c)).toBe(`Devis DEV-${AN}-0001 : Fichier enregistré dans : /Documents/devis-DEV-${AN}-0001.pdf`);
    expect(enregistres).toEqual([`devis-DEV-${AN}-0001.pdf`]);
    expect(c.apresEcriture).toHaveBeenCalledWith(expect.objectContaining({ numero_devis: `DEV-${AN}-0001` }));
  });

  it.each([
    ['a reader, before the first number', campagne(), { peutEcrire: false }, messageLecteur('devis')],
    ['an amount with centimes', campagne({ prix_unitaire: 1000.5 }), {}, 'Montant avec centimes (ligne 1, prix unitaire : 1000,5)'],
  ])('%s: refused, no number spent, nothing saved', async (_, fiche, extra, message) => {
    await ecrireFiche(T, fiche, 'u');
    const r = await emettrePdf(contexte((await lireFiche(T, 'c1'))!, extra));
    expect(r).toContain(message);
    expect(enregistres).toEqual([]);
    expect(await lireMeta('numerotation_documents')).toBeUndefined();
    expect((await lireFiche(T, 'c1'))?.numero_devis).toBeUndefined();
  });

  it('a reader may issue again a quote already numbered', async () => {
    await ecrireFiche(T, campagne({ numero_devis: 'DEV-2025-0042', date_devis: '02/01/2025', validite_devis: '01/02/2025' }), 'u');
    expect(await emettrePdf(contexte((await lireFiche(T, 'c1'))!, { peutEcrire: false }))).toContain('Devis DEV-2025-0042 : ');
    expect(enregistres).toEqual(['devis-DEV-2025-0042.pdf']);
  });

  it('a phone sends a request under a new operation, once, and saves the provisional document', async () => {
    const envois: Changement[] = [];
    const onMutationExterne = vi.fn(async (ch: Changement) => {
      envois.push(ch);
      return { ok: true, record: ch.record };
    });
    const fiche = { ...campagne(), op_uuid: 'op-creation', version_enregistrement: 1 };
    const c = contexte(fiche, { onMutationExterne });
    expect(await emettrePdf(c)).toContain('Devis provisoire : Fichier enregistré dans : /Documents/devis-provisoire-YQZ-CMP-001.pdf Numéro attribué à la synchronisation');
    expect(envois).toHaveLength(1);
    expect(envois[0]).toMatchObject({ type: 'upsert', table: T, base_version: 1 });
    expect(envois[0]!.record!.op_uuid).not.toBe('op-creation');
    expect(typeof envois[0]!.record!.demande_numero_devis).toBe('string');
    expect(envois[0]!.record).not.toHaveProperty('numero_devis');
    // Issued again before the answer: the request already waits on the campaign, none is sent.
    await emettrePdf(contexte(envois[0]!.record!, { onMutationExterne }));
    expect(envois).toHaveLength(1);
  });
});
