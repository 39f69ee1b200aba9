import 'fake-indexeddb/auto';
import { beforeEach, describe, expect, it } from 'vitest';
import { CATALOGUE, module1 } from '../catalogue';
import { ecrireFiche, lireFiches, lireTombstones, supprimerBase, supprimerFiches, TABLES_MODULES, lireJournalComplet, verifierJournal, type EntreeJournal } from '../db';
import { lireStore } from '../db/outils.test-util';
import { effacerExemples, fichesExemples, genererExemples } from '.';

beforeEach(async () => {
  await supprimerBase();
});

async function toutesLesFiches(): Promise<Record<string, unknown>[]> {
  const listes = await Promise.all(TABLES_MODULES.map((t) => lireFiches(t)));
  return listes.flat();
}

const resume = (e: EntreeJournal) => [e.utilisateur, e.action, e.cible, e.details];

describe('sample generation', () => {
  it('creates the fifteen samples once, then nothing, journaling each run', async () => {
    expect(await genererExemples('patron')).toBe(15);
    expect(await genererExemples('adjoint')).toBe(0);

    const fiches = await toutesLesFiches();
    expect(fiches.map((f) => f.id).sort()).toEqual(
      CATALOGUE.flatMap((m) => [1, 2, 3].map((n) => `ex-${m.id}-${n}`)).sort(),
    );
    const instants = new Set(fiches.map((f) => f.cree_le));
    expect(instants.size).toBe(1);
    for (const f of fiches) {
      expect(f).toMatchObject({
        op_uuid: `op-${f.id}`,
        version_enregistrement: 1,
        modifie_le: f.cree_le,
        est_exemple: true,
        est_formation: false,
      });
    }
    expect((await lireJournalComplet()).map(resume)).toEqual([
      ['patron', 'GENERATION_EXEMPLES', 'tous_modules', 'nb=15'],
      ['adjoint', 'GENERATION_EXEMPLES', 'tous_modules', 'nb=0'],
    ]);
    expect((await verifierJournal()).intact).toBe(true);
    expect(await lireTombstones()).toEqual([]);
  });

  it.each([
    ['campagnes_comm', 'montant_total', [350000, 255000, 145000]],
    ['campagnes_comm', 'reste_a_payer', [140000, 0, 0]],
    ['tarifs_comm', 'marge_unitaire', [88000, 65000, 95000]],
    ['stocks_supports', 'valeur_stock', [259000, 143000, 570000]],
  ] as const)('stores %s.%s computed: %j', async (table, cle, attendus) => {
    await genererExemples('patron');
    const fiches = (await lireStore(table)).sort((a, b) => String(a.id).localeCompare(String(b.id)));
    expect(fiches.map((f) => f[cle])).toEqual(attendus);
  });

  it('gives the campaign indicator 750 000 on the samples alone', async () => {
    await genererExemples('patron');
    const total = module1.indicateurs.find((i) => i.libelle === 'Total total facture')!;
    expect(total.formule(await lireFiches('campagnes_comm'))).toBe(750000);
  });

  it('keeps the cash entries pointing at the first two campaigns', () => {
    const [m1, , , , m5] = CATALOGUE.map((m) => fichesExemples(m, '2026-12-01T00:00:00.000Z'));
    expect(m5!.slice(0, 2).map((f) => f.reference_dossier)).toEqual(m1!.slice(0, 2).map((f) => f.numero_dossier));
  });

  it('recreates only a sample deleted from the workspace, as version 1, leaving its tombstone', async () => {
    await genererExemples('patron');
    await ecrireFiche('stocks_supports', { id: 'ex-module3-2', quantite_stock: 99 }, 'patron');
    await supprimerFiches('stocks_supports', ['ex-module3-1'], 'patron');

    expect(await genererExemples('patron')).toBe(1);
    const stock = await lireStore('stocks_supports');
    expect(stock.find((f) => f.id === 'ex-module3-1')).toMatchObject({ version_enregistrement: 1, est_exemple: true });
    expect(stock.find((f) => f.id === 'ex-module3-2')).toMatchObject({ version_enregistrement: 2, quantite_stock: 99 });
    expect((await lireTombstones()).map((t) => t.id)).toEqual(['ex-module3-1']);
  });
});

describe('sample erasure', () => {
  it('removes samples only, keeps an edited sample and real records, and does not recreate the edited one', async () => {
    await genererExemples('patron');
    // Saving a sample from the form writes est_exemple false: it becomes a real record.
    await ecrireFiche('campagnes_comm', { id: 'ex-module1-2', nom_client: 'Clinique modifiée', est_exemple: false }, 'patron');
    await ecrireFiche('caisse_agence', { libelle_operation: 'Vraie dépense', montant: 1000 }, 'patron');
    await ecrireFiche('tarifs_comm', { intitule_offre: 'Offre de formation' }, 'apprenti', true);
    // Only the boolean true marks a sample; a text "true" coming from elsewhere is not one.
    await ecrireFiche('clients_prestataires', { nom_complet: 'Client importé', est_exemple: 'true' }, 'patron');

    expect(await effacerExemples('patron')).toBe(14);
    const restantes = await toutesLesFiches();
    expect(restantes.map((f) => f.nom_client ?? f.libelle_operation ?? f.intitule_offre ?? f.nom_complet).sort()).toEqual(
      ['Client importé', 'Clinique modifiée', 'Offre de formation', 'Vraie dépense'],
    );
    expect(await genererExemples('patron')).toBe(14);
    expect((await lireStore('campagnes_comm')).find((f) => f.id === 'ex-module1-2')?.nom_client).toBe('Clinique modifiée');

    const journal = await lireJournalComplet();
    expect(journal.filter((e) => e.cible === 'tous_modules').map(resume)).toEqual([
      ['patron', 'GENERATION_EXEMPLES', 'tous_modules', 'nb=15'],
      ['patron', 'EFFACEMENT_EXEMPLES', 'tous_modules', 'nb=14'],
      ['patron', 'GENERATION_EXEMPLES', 'tous_modules', 'nb=14'],
    ]);
    expect((await verifierJournal()).intact).toBe(true);
    expect(await lireTombstones()).toEqual([]);
  });

  it('never deletes a record someone saved, even one still flagged as a sample', async () => {
    await genererExemples('patron');
    // A collaborator's edit of a sample keeps the flag (the main device owns it), not the first version.
    await ecrireFiche('campagnes_comm', { id: 'ex-module1-1', nom_client: 'Modifié au téléphone', op_uuid: 'op-ex-module1-1x', est_exemple: true }, 'awa');
    // Even with the generated operation id sent again, the version moved on.
    await ecrireFiche('tarifs_comm', { id: 'ex-module2-1', intitule_offre: 'Réécrite', op_uuid: 'op-autre' }, 'awa');
    await ecrireFiche('tarifs_comm', { id: 'ex-module2-1', intitule_offre: 'Réécrite', op_uuid: 'op-ex-module2-1', est_exemple: true }, 'awa');
    // A real record flagged as a sample by someone else's data: never generated, never erased.
    await ecrireFiche('caisse_agence', { id: 'vraie', libelle_operation: 'Vraie', est_exemple: true }, 'patron');
    expect(await effacerExemples('patron')).toBe(13);
    expect((await toutesLesFiches()).map((f) => f.id).sort()).toEqual(['ex-module1-1', 'ex-module2-1', 'vraie']);
  });

  it('journals nb=0 when there is nothing to erase', async () => {
    expect(await effacerExemples('patron')).toBe(0);
    expect((await lireJournalComplet()).map(resume)).toEqual([['patron', 'EFFACEMENT_EXEMPLES', 'tous_modules', 'nb=0']]);
  });
});
