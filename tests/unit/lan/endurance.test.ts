// The soak test of several devices: the real LAN server, the main device's cycle and three
// collaborator phones making random changes of a few records through restarts, sharing cut off
// and on, delayed pulls and held publishes. Seeded: a failure prints the seed that replays it
// (QUORIX_GRAINE=<seed>). The long run is bench/lan/endurance.ts.
import { existsSync } from 'node:fs';
import { resolve } from 'node:path';
import { describe, expect, it } from 'vitest';
import { verifierInvariant } from './endurance/invariant.test-util';
import { lancerEndurance } from './endurance/scenario.test-util';

const OUTIL = resolve(process.env.QUORIX_LAN_DEV ?? 'build/quorix-lan-dev');
const DUREE_MS = 45_000;

describe('the invariant checker', () => {
  it('accounts for data, successors and conflicts, and reports the change nothing accounts for', () => {
    const dits = [
      { appareil: 'a', type: 'upsert' as const, id: 'r', op: 'o1', bases: [] },
      { appareil: 'b', type: 'upsert' as const, id: 'r', op: 'o2', bases: ['o1'] },
      { appareil: 'a', type: 'upsert' as const, id: 's', op: 'o3', bases: [] },
      { appareil: 'c', type: 'delete' as const, id: 's', op: 'd1', bases: ['o3'] },
      { appareil: 'a', type: 'upsert' as const, id: 't', op: 'o4', bases: [] },
      { appareil: 'b', type: 'upsert' as const, id: 't', op: 'o5', bases: ['o4'] },
      { appareil: 'b', type: 'upsert' as const, id: 'u', op: 'perdu', bases: [] },
    ];
    const v = verifierInvariant(dits, {
      fiches: new Map([['r', 'o2'], ['t', 'o4'], ['u', 'autre']]),
      enAttente: [{ id: 't', ops: ['o4', 'o5'], suppression: false }],
      regles: [],
    });
    expect(v.perdus.map((p) => p.op)).toEqual(['perdu']);
    expect([v.dansLesDonnees, v.remplaces, v.enConflit]).toEqual([3, 2, 1]);
  });
});

describe.skipIf(!existsSync(OUTIL))('a team working for a while', () => {
  it('loses no change any device was told was saved', { timeout: DUREE_MS + 90_000 }, async () => {
    const graine = Number(process.env.QUORIX_GRAINE) || Math.floor(Math.random() * 2 ** 31);
    console.log(`Endurance : graine ${graine} (rejouer avec QUORIX_GRAINE=${graine})`);
    const bilan = await lancerEndurance({ graine, dureeMs: DUREE_MS, programmeLan: OUTIL, journal: (l) => console.log(l) });
    console.log(
      `Endurance : ${bilan.operations} opérations, ${bilan.ditesEnregistrees} modifications dites enregistrées, ` +
        `${bilan.redemarrages} redémarrages, ${bilan.coupuresPartage} coupures du partage, ${bilan.conflits} conflits (${bilan.conflitsRegles} réglés), ` +
        `${bilan.depuisFormulaire} depuis un formulaire ouvert avant un rafraîchissement, ${bilan.exemplesModifies} exemples modifiés, ` +
        `${bilan.perdus.length} perdue(s)`,
    );
    expect(bilan.perdus, `graine ${graine}`).toEqual([]);
    expect(bilan.reportes, `graine ${graine}`).toBe(0);
    expect(bilan.exemplesRestes, `graine ${graine}`).toBe(0);
    // The run did what it is for.
    expect(bilan.redemarrages + bilan.coupuresPartage).toBeGreaterThan(0);
    expect(bilan.ditesEnregistrees).toBeGreaterThan(50);
    expect(bilan.depuisFormulaire).toBeGreaterThan(0);
  });
});
